#include "platform/audio/Audio.h"

#include "platform/audio/AlsaQuiet.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <SDL.h>

#include <algorithm>

namespace {
constexpr int kRate = 48000;
}

Audio::Audio(int sampleRate) : sampleRate_(sampleRate), mixer_(sampleRate) {}

Audio::~Audio() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<Audio> Audio::CreateNull(int sampleRate) {
    return std::unique_ptr<Audio>(new Audio(sampleRate));
}

std::unique_ptr<Audio> Audio::CreateDevice(std::string* error) {
    std::unique_ptr<Audio> audio = CreateNull(kRate);
    std::string why;
    if (unsigned device = OpenDevice(*audio, why)) {
        audio->AttachDevice(device);
    } else {
        Log::Warning("no sound: " + why);
        if (error) *error = why;
    }
    return audio;
}

unsigned Audio::OpenDevice(Audio& audio, std::string& error) {
    // Looking for a device is where ALSA prints its own errors; without a
    // sound card the one warning of the caller is all that should reach the
    // terminal.
    AlsaQuiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio did not start: ") + SDL_GetError();
        return 0;
    }
    // SDL converts from this format to whatever the device plays.
    SDL_AudioSpec want{};
    want.freq = audio.sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Audio::Callback;
    want.userdata = &audio;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return id;
}

void Audio::EndThread() {
    SDL_TLSCleanup();
}

void Audio::AttachDevice(unsigned device, SoundClip music) {
    // Voices started without a device may play clips never synthesised, and
    // synthesising them now would write under the device's thread.
    mixer_.StopAll();
    if (!music.samples.empty() && music.sampleRate == sampleRate_) {
        mixer_.SetMusic(nullptr);
        music_ = std::move(music);
        musicMade_ = true;
    }
    device_ = device;
    ApplyGain();
    ApplyMusic();
    SDL_PauseAudioDevice(device_, 0);
}

void Audio::Callback(void* self, unsigned char* stream, int bytes) {
    static_cast<Audio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

void Audio::Lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void Audio::Unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

void Audio::ApplyGain() {
    Lock();
    mixer_.SetMasterGain(volume_);
    if (muted_) mixer_.StopAll();
    Unlock();
}

void Audio::ApplyMusic() {
    // With a device the loop is needed before its thread reads it; the null
    // backend makes it only when a mix pulls.
    if (musicOn_ && !musicMade_ && device_) {
        music_ = SynthesizeMusic(sampleRate_);
        musicMade_ = true;
    }
    Lock();
    if (musicMade_) mixer_.SetMusic(&music_);
    mixer_.SetMusicGain(musicOn_ ? kMusicLevel : 0);
    Unlock();
}

void Audio::SetMusicOn(bool on) {
    musicOn_ = on;
    ApplyMusic();
}

const SoundClip& Audio::Clip(int i) {
    if (!made_[i]) {
        clips_[i] = SynthesizeSound(static_cast<SoundEffect>(i), sampleRate_);
        made_[i] = true;
    }
    return clips_[i];
}

int Audio::synthesizedClips() const {
    return static_cast<int>(std::count(made_.begin(), made_.end(), true));
}

void Audio::Play(SoundEffect effect, float pitch, float variation) {
    int i = static_cast<int>(effect);
    if (muted_ || i < 0 || i >= kSoundEffectCount) return;
    if (variation > 0) {
        // The game's seeded random source is left alone: sounds must not change
        // what a replayed run does.
        variationState_ = variationState_ * 1664525u + 1013904223u;
        float u = static_cast<float>(variationState_ >> 8) / static_cast<float>(1u << 24);
        pitch *= 1 + variation * (2 * u - 1);
    }
    if (!(pitch > 0)) pitch = 1;
    if (played_.size() == kKeptPlays) {
        played_.erase(played_.begin());
        pitches_.erase(pitches_.begin());
    }
    played_.push_back(effect);
    pitches_.push_back(pitch);

    // A pile of one effect in a frame (every arrow of a volley at a gate) is
    // two voices, not a wall of copies stealing every other sound.
    const int pile = startedThisFrame_[i];
    if (pile >= kStartsPerFrame) return;
    startedThisFrame_[i] = static_cast<uint8_t>(pile + 1);
    float gain = SoundEffectLevel(effect);
    if (pile > 0) {
        variationState_ = variationState_ * 1664525u + 1013904223u;
        const float u = static_cast<float>(variationState_ >> 8) / static_cast<float>(1u << 24);
        pitch *= u < 0.5f ? 0.96f : 1.04f;
        gain *= 0.7f;
    }
    // A device needs the samples now, before its thread can read them; the
    // null backend makes them only if MixInto ever asks.
    const SoundClip& clip = device_ ? Clip(i) : clips_[i];
    wanted_[i] = true;
    Lock();
    mixer_.Start(clip, gain, pitch);
    Unlock();
    ++voicesStarted_;
}

void Audio::StopEffect(SoundEffect effect) {
    const int i = static_cast<int>(effect);
    if (i < 0 || i >= kSoundEffectCount) return;
    Lock();
    mixer_.Stop(clips_[i]);
    Unlock();
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyGain();
}

void Audio::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

int Audio::activeVoices() const {
    Lock();
    int n = mixer_.activeVoices();
    Unlock();
    return n;
}

uint64_t Audio::mixedFrames() const {
    Lock();
    uint64_t n = mixer_.mixedFrames();
    Unlock();
    return n;
}

void Audio::MixInto(float* out, int frames) {
    for (int i = 0; i < kSoundEffectCount; ++i)
        if (wanted_[i]) Clip(i);
    if (musicOn_ && !musicMade_) {
        music_ = SynthesizeMusic(sampleRate_);
        musicMade_ = true;
        ApplyMusic();
    }
    Lock();
    mixer_.Mix(out, frames);
    Unlock();
}

Audio* Audio::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<Audio>() : nullptr;
}

void Audio::PlayEffect(SoundEffect effect, float pitch, float variation) {
    if (Audio* audio = Current()) audio->Play(effect, pitch, variation);
}

void Audio::StopPlaying(SoundEffect effect) {
    if (Audio* audio = Current()) audio->StopEffect(effect);
}
