/*
 * Adds the playing voices up into an output buffer, block by block. Start puts a clip in a voice
 * slot, and a null clip marks a slot as free. Mix advances each voice's position, so a clip
 * continues where the last block left it, and frees the slot once the clip runs out.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

void Mixer::Start(const SoundClip& clip, float gain, float pitch) {
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    // Each start takes a higher number from starts_, so the lowest number marks the oldest voice.
    if (!slot)
        slot =
            &*std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
                return a.started < b.started;
            });
    *slot = {&clip, 0, pitch > 0 ? pitch : 1, gain, ++starts_};
}

void Mixer::StopAll() {
    for (Voice& v : voices_)
        v.clip = nullptr;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& s = v.clip->samples;
        const float gain = v.gain * master_;
        const size_t size = s.size();
        int i = 0;
        if (v.step == 1) {
            // Unpitched voices copy their samples straight.
            size_t at = static_cast<size_t>(v.position);
            // Clamping at to size keeps the unsigned subtraction from wrapping: at 90 of 100
            // samples with 64 frames, n is 10.
            size_t n = std::min(static_cast<size_t>(frames), size - std::min(at, size));
            for (; i < static_cast<int>(n); ++i)
                out[i] += s[at + i] * gain;
            v.position += static_cast<double>(n);
        } else {
            // Pitched voices read between samples, linearly interpolated.
            for (; i < frames; ++i) {
                size_t at = static_cast<size_t>(v.position);
                if (at >= size) break;
                float frac = static_cast<float>(v.position - std::floor(v.position));
                // After the last sample the blend runs towards silence. At position 2.25 the
                // result is three quarters of s[2] and a quarter of s[3].
                float next = at + 1 < size ? s[at + 1] : 0.0f;
                out[i] += (s[at] + (next - s[at]) * frac) * gain;
                v.position += v.step;
            }
        }
        if (v.position >= static_cast<double>(size)) v.clip = nullptr;
    }
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixed_ += static_cast<uint64_t>(frames);
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}
