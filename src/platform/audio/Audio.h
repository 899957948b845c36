// Sound effects and music for the game: synthesised the first time each one
// is heard and kept, mixed in a few voices, played through SDL audio or, with
// no device (headless runs, tests), only recorded; nothing is synthesised
// while muted, and the null backend synthesises only what MixInto pulls.
// Added to the world as a system; game code plays through Audio::PlayEffect,
// which uses the current world's Audio if it has one. Sounds never touch the
// game's random source or anything else a run depends on.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/Music.h"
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
    // the null backend was sounding stops. On the game's thread. `music`, when
    // given, is the loop SynthesizeMusic made for this rate (on another thread,
    // say), so that it need not be made here.
    void AttachDevice(unsigned device, SoundClip music = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts the effect at its level (SoundEffectLevel), unless muted,
    // `pitch` times as high (and as fast), scaled again by a random factor
    // within 1 +- `variation` so repeats do not sound alike; the effect is
    // recorded in `played`, its pitch in `pitches`. One effect starts at most
    // kStartsPerFrame voices a frame: the second of a frame sounds a little
    // off the first in pitch and softer, and the rest of the pile is dropped.
    void Play(SoundEffect effect, float pitch = 1, float variation = 0);
    static constexpr int kStartsPerFrame = 2;
    // Fades out the voices of `effect`.
    void StopEffect(SoundEffect effect);
    // Muting stops the effects that are sounding and keeps new ones silent;
    // the music has its own switch.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // 0..1 (clamped), applied to everything mixed.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    // The background music loop on or off (off at first); it fades in and out.
    void SetMusicOn(bool on);
    bool musicOn() const { return musicOn_; }
    static constexpr float kMusicLevel = 0.35f; // the loop's gain under the effects

    // Ends the frame for the per-frame limit of Play; the world does this itself.
    void EndFrame() { startedThisFrame_.fill(0); }
    void AfterRender(World&) override { EndFrame(); }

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
    // Voices started so far (a pile's dropped starts not counted).
    uint64_t voicesStarted() const { return voicesStarted_; }
    // Pulls the next `frames` mixed samples; the device does this itself.
    void MixInto(float* out, int frames);

    // The current world's Audio, or null.
    static Audio* Current();
    // Plays through the current world's Audio; nothing when there is none.
    static void PlayEffect(SoundEffect effect, float pitch = 1, float variation = 0);
    // Fades out `effect` in the current world's Audio, if there is one.
    static void StopPlaying(SoundEffect effect);

private:
    explicit Audio(int sampleRate);
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Lock() const;
    void Unlock() const;
    void ApplyGain();
    // Hands the mixer the music loop (made now if it has to be) at its gain.
    void ApplyMusic();
    // The clip of effect `i`, synthesised now if it has not been yet.
    const SoundClip& Clip(int i);

    int sampleRate_;
    std::array<SoundClip, kSoundEffectCount> clips_;
    std::array<bool, kSoundEffectCount> made_{};
    std::array<bool, kSoundEffectCount> wanted_{}; // started on the null backend
    std::array<uint8_t, kSoundEffectCount> startedThisFrame_{};
    SoundClip music_;
    bool musicMade_ = false, musicOn_ = false;
    Mixer mixer_;
    bool muted_ = false;
    uint64_t voicesStarted_ = 0;
    float volume_ = 1;
    std::vector<SoundEffect> played_;
    std::vector<float> pitches_;
    uint32_t variationState_ = 0x2545F491u;
    unsigned device_ = 0; // SDL_AudioDeviceID, 0 for none
};
