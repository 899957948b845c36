// Mixes a few voices of sound clips into one mono stream. Not thread-safe on
// its own: the audio backend locks around it.
#pragma once

#include "platform/audio/SoundEffect.h"

#include <array>
#include <cstdint>

class Mixer {
public:
    static constexpr int kVoices = 8;

    // Starts `clip` (which must outlive its voice) at `gain`, played `pitch`
    // times as fast (and as high); with every voice busy, the one that has
    // played longest makes room.
    void Start(const SoundClip& clip, float gain, float pitch = 1);
    void StopAll();
    // Overwrites `out` with the next `frames` mixed samples, clamped to -1..1.
    void Mix(float* out, int frames);

    // Scales everything mixed; 0 silences.
    void SetMasterGain(float gain) { master_ = gain; }
    int activeVoices() const;
    // Samples mixed since the start.
    uint64_t mixedFrames() const { return mixed_; }

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double position = 0; // in samples of the clip, fractional when pitched
        double step = 1;
        float gain = 0;
        uint64_t started = 0;
    };
    std::array<Voice, kVoices> voices_{};
    float master_ = 1;
    uint64_t mixed_ = 0, starts_ = 0;
};
