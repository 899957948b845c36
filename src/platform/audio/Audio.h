// Sound effects for the game: synthesised at start-up, mixed in a few voices,
// played through SDL audio or, with no device (headless runs, tests), only
// recorded. Added to the world as a system; game code plays through
// Audio::PlayEffect, which uses the current world's Audio if it has one.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundEffect.h"
#include "platform/core/WorldSystem.h"

#include <array>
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
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts the effect, unless muted; the effect is recorded in `played`.
    void Play(SoundEffect effect);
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
    static constexpr size_t kKeptPlays = 256;
    int activeVoices() const;
    uint64_t mixedFrames() const;
    // Pulls the next `frames` mixed samples; the device does this itself.
    void MixInto(float* out, int frames);

    // The current world's Audio, or null.
    static Audio* Current();
    // Plays through the current world's Audio; nothing when there is none.
    static void PlayEffect(SoundEffect effect);

private:
    explicit Audio(int sampleRate);
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Lock() const;
    void Unlock() const;
    void ApplyGain();

    int sampleRate_;
    std::array<SoundClip, kSoundEffectCount> clips_;
    Mixer mixer_;
    bool muted_ = false;
    float volume_ = 1;
    std::vector<SoundEffect> played_;
    unsigned device_ = 0; // SDL_AudioDeviceID, 0 for none
};
