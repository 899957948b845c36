// Sound effects for the game: synthesised the first time each one is heard and
// kept, mixed in a few voices, played through SDL audio or, with no device
// (headless runs, tests), only recorded; nothing is synthesised while muted,
// and the null backend synthesises only what MixInto pulls. Added to the
// world as a system; game code plays through Audio::PlayEffect, which uses
// the current world's Audio if it has one.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundEffect.h"
#include "platform/core/WorldSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Audio : public WorldSystem {
public:
    // No device: effects are recorded and mixed only when MixInto pulls them.
    static std::unique_ptr<Audio> CreateNull(int sampleRate = 48000);
    // The default output device through SDL audio (started here). Without one,
    // logs a warning, sets `*error` and returns the null backend.
    static std::unique_ptr<Audio> CreateDevice(std::string* error = nullptr);
    // Starts SDL audio and opens the default output device for `audio`, paused,
    // touching nothing of `audio` itself, so that it may run on a thread of its
    // own while the game goes on. Returns the device, or 0 with `error` set
    // (SDL audio is then stopped again).
    static unsigned OpenDevice(Audio& audio, std::string& error);
    // Frees what SDL keeps for a thread it did not start: the last call of a
    // thread that ran OpenDevice.
    static void EndThread();
    // Plays through `device` (from OpenDevice for this Audio) from now on; what
    // the null backend was sounding stops. On the game's thread.
    void AttachDevice(unsigned device);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts the effect, unless muted, `pitch` times as high (and as fast),
    // scaled again by a random factor within 1 +- `variation` so repeats do
    // not sound alike; the effect is recorded in `played`, its pitch in
    // `pitches`.
    void Play(SoundEffect effect, float pitch = 1, float variation = 0);
    // Muting also stops what is sounding.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // 0..1 (clamped), applied to everything mixed.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    bool hasDevice() const { return device_ != 0; }
    int sampleRate() const { return sampleRate_; }
    // The effects that sounded, oldest first (at most kKeptPlays).
    const std::vector<SoundEffect>& played() const { return played_; }
    // The pitch each of `played` sounded at, variation included.
    const std::vector<float>& pitches() const { return pitches_; }
    // How many effects have been synthesised so far.
    int synthesizedClips() const;
    static constexpr size_t kKeptPlays = 256;
    int activeVoices() const;
    uint64_t mixedFrames() const;
    // Pulls the next `frames` mixed samples; the device does this itself.
    void MixInto(float* out, int frames);

    // The current world's Audio, or null.
    static Audio* Current();
    // Plays through the current world's Audio; nothing when there is none.
    static void PlayEffect(SoundEffect effect, float pitch = 1, float variation = 0);

private:
    explicit Audio(int sampleRate);
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Lock() const;
    void Unlock() const;
    void ApplyGain();
    // The clip of effect `i`, synthesised now if it has not been yet.
    const SoundClip& Clip(int i);

    int sampleRate_;
    std::array<SoundClip, kSoundEffectCount> clips_;
    std::array<bool, kSoundEffectCount> made_{};
    std::array<bool, kSoundEffectCount> wanted_{}; // started on the null backend
    Mixer mixer_;
    bool muted_ = false;
    float volume_ = 1;
    std::vector<SoundEffect> played_;
    std::vector<float> pitches_;
    uint32_t variationState_ = 0x2545F491u;
    unsigned device_ = 0; // SDL_AudioDeviceID, 0 for none
};
