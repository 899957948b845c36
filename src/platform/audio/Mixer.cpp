/*
 * Sums playing clips into a float buffer. Start fills a slot in voices_; a voice displaced or
 * stopped moves to tails_, where Mix renders it until its fade ends. Mix then adds the music loop
 * and applies master gain, limiter and clamp. Nothing here locks, so callers must keep other calls
 * from overlapping Mix; clips are held by pointer and must outlive their use.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

// At 48000 Hz the glide is 1/12000 a sample, a quarter second from 0 to 1. The fade lasts at least
// one sample, since Render divides by it.
Mixer::Mixer(int sampleRate)
    : musicGlide_(1 / (0.25f * static_cast<float>(sampleRate))),
      fadeSamples_(std::max(1, static_cast<int>(kFadeSeconds * static_cast<float>(sampleRate)))),
      limiter_(sampleRate) {}

void Mixer::Start(const SoundClip& clip, float gain, float pitch) {
    auto older = [](const Voice* a, const Voice& b) { return !a || b.started < a->started; };
    Voice *ownOldest = nullptr, *free = nullptr, *oldest = nullptr;
    int own = 0;
    for (Voice& v : voices_) {
        if (!v.clip) {
            if (!free) free = &v;
            continue;
        }
        if (v.clip == &clip) {
            ++own;
            if (older(ownOldest, v)) ownOldest = &v;
        }
        if (older(oldest, v)) oldest = &v;
    }
    // A clip at its voice limit gives up its own oldest voice, even when another slot is free;
    // otherwise a free slot is taken, then the oldest of all.
    Voice* slot = own >= kVoicesPerClip ? ownOldest : free ? free : oldest;
    if (slot->clip) Fade(*slot);
    *slot = {&clip, 0, pitch > 0 ? pitch : 1, gain, ++starts_, 0};
}

void Mixer::Fade(Voice& v) {
    Voice* tail =
        &*std::min_element(tails_.begin(), tails_.end(), [](const Voice& a, const Voice& b) {
            // An empty tail counts as -1 and wins; with none empty, the one nearest silence is
            // overwritten.
            return (a.clip ? a.fadeLeft : -1) < (b.clip ? b.fadeLeft : -1);
        });
    *tail = v;
    tail->fadeLeft = fadeSamples_;
    v.clip = nullptr;
}

void Mixer::Stop(const SoundClip& clip) {
    for (Voice& v : voices_)
        if (v.clip == &clip) Fade(v);
}

// Cuts at once, with no fade; the music goes on.
void Mixer::StopAll() {
    for (Voice& v : voices_)
        v.clip = nullptr;
    for (Voice& v : tails_)
        v.clip = nullptr;
}

void Mixer::SetMusic(const SoundClip* clip) {
    // Setting the same loop again must not restart it.
    if (music_.clip == clip) return;
    music_ = {};
    // An empty loop is refused because Mix takes the position modulo its size.
    music_.clip = clip && !clip->samples.empty() ? clip : nullptr;
}

// Returns false once the voice is finished, so that Mix frees its slot.
bool Mixer::Render(Voice& v, float* out, int count, float gain) const {
    const std::vector<float>& s = v.clip->samples;
    const size_t size = s.size();
    const bool tail = v.fadeLeft > 0;
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(v.position);
        if (at >= size) return false;
        float sample = s[at];
        if (v.step != 1) {
            // Pitched voices read between samples, linearly interpolated.
            const float frac = static_cast<float>(v.position - std::floor(v.position));
            // Past the last sample the neighbour is silence. Position 2.5 between 0.2 and 0.4
            // reads 0.3.
            const float next = at + 1 < size ? s[at + 1] : 0.0f;
            sample += (next - sample) * frac;
        }
        const float fade =
            tail ? static_cast<float>(v.fadeLeft) / static_cast<float>(fadeSamples_) : 1.0f;
        out[i] += sample * gain * fade;
        v.position += v.step;
        if (tail && --v.fadeLeft == 0) return false;
    }
    return static_cast<size_t>(v.position) < size;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_)
        if (v.clip && !Render(v, out, frames, v.gain)) v.clip = nullptr;
    for (Voice& v : tails_)
        if (v.clip && !Render(v, out, frames, v.gain)) v.clip = nullptr;
    const SoundClip* clip = music_.clip;
    // With gain and target both zero the loop stands still, and later resumes from there.
    if (clip && (musicGain_ > 0 || musicTarget_ > 0)) {
        const std::vector<float>& s = clip->samples;
        size_t at = static_cast<size_t>(music_.position) % s.size();
        for (int i = 0; i < frames; ++i) {
            if (musicGain_ < musicTarget_)
                musicGain_ = std::min(musicTarget_, musicGain_ + musicGlide_);
            else if (musicGain_ > musicTarget_)
                musicGain_ = std::max(musicTarget_, musicGain_ - musicGlide_);
            out[i] += s[at] * musicGain_;
            if (++at == s.size()) at = 0;
        }
        music_.position = static_cast<double>(at);
    }
    for (int i = 0; i < frames; ++i)
        out[i] *= master_;
    limiter_.Process(out, frames);
    // The limiter keeps within its ceiling; this only guards what the device gets.
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixed_ += static_cast<uint64_t>(frames);
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

int Mixer::fadingVoices() const {
    return static_cast<int>(
        std::count_if(tails_.begin(), tails_.end(), [](const Voice& v) { return v.clip; }));
}
