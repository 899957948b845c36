#include "platform/audio/Mixer.h"

#include <algorithm>

void Mixer::Start(const SoundClip& clip, float gain) {
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    if (!slot)
        slot =
            &*std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
                return a.started < b.started;
            });
    *slot = {&clip, 0, gain, ++starts_};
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
        size_t n = std::min(static_cast<size_t>(frames), s.size() - v.position);
        float gain = v.gain * master_;
        for (size_t i = 0; i < n; ++i)
            out[i] += s[v.position + i] * gain;
        v.position += n;
        if (v.position >= s.size()) v.clip = nullptr;
    }
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixed_ += static_cast<uint64_t>(frames);
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}
