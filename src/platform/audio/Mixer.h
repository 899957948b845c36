// Mixes a few voices of sound clips and a looping music clip into one mono
// stream, through a limiter that keeps it within full scale. A voice that
// must make room fades out over a short tail instead of stopping dead. Not
// thread-safe on its own: the audio backend locks around it.
#pragma once

#include "platform/audio/Limiter.h"
#include "platform/audio/SoundEffect.h"

#include <array>
#include <cstdint>

class Mixer {
public:
    static constexpr int kVoices = 8;
    // At most this many voices play one clip; another start of it takes the
    // oldest of them.
    static constexpr int kVoicesPerClip = 3;
    static constexpr float kFadeSeconds = 0.01f; // a stolen or stopped voice's fade

    explicit Mixer(int sampleRate = 48000);

    // Starts `clip` (which must outlive its voice) at `gain`, played `pitch`
    // times as fast (and as high). The voice comes from the clip's own oldest
    // when it already has kVoicesPerClip, else a free one, else the oldest.
    void Start(const SoundClip& clip, float gain, float pitch = 1);
    // Fades out every voice of `clip`.
    void Stop(const SoundClip& clip);
    // Stops every effect at once (the music plays on).
    void StopAll();
    // Overwrites `out` with the next `frames` mixed samples, within -1..1.
    void Mix(float* out, int frames);

    // Scales everything mixed; 0 silences.
    void SetMasterGain(float gain) { master_ = gain; }
    // Loops `clip` (none: no music) under the effects at `gain`; a change of
    // gain glides over a quarter of a second.
    void SetMusic(const SoundClip* clip);
    void SetMusicGain(float gain) { musicTarget_ = gain; }
    // Effect voices playing, tails fading out not counted.
    int activeVoices() const;
    // Tails still fading out.
    int fadingVoices() const;
    // Samples mixed since the start.
    uint64_t mixedFrames() const { return mixed_; }
    // The number of samples a stolen or stopped voice takes to fade out.
    int fadeSamples() const { return fadeSamples_; }

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double position = 0; // in samples of the clip, fractional when pitched
        double step = 1;
        float gain = 0;
        uint64_t started = 0;
        int fadeLeft = 0; // for tails: samples until silent
    };
    // Adds `count` samples of `v` into `out`, each times `gain` and, for a
    // tail, its fade; false once the voice is done.
    bool Render(Voice& v, float* out, int count, float gain) const;
    void Fade(Voice& v);

    std::array<Voice, kVoices> voices_{};
    std::array<Voice, kVoices * 2> tails_{};
    Voice music_{};
    float musicGain_ = 0, musicTarget_ = 0, musicGlide_;
    float master_ = 1;
    int fadeSamples_;
    Limiter limiter_;
    uint64_t mixed_ = 0, starts_ = 0;
};
