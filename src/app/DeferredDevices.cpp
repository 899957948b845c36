#include "app/DeferredDevices.h"

#include "platform/audio/Audio.h"
#include "platform/audio/Music.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Haptics.h"

DeferredDevices::DeferredDevices(World& world) : world_(world) {}

DeferredDevices::~DeferredDevices() {
    if (opener_.joinable()) opener_.join();
    if (started_ && !attached_) Attach();
}

void DeferredDevices::AfterFrame() {
    if (!started_) {
        started_ = true;
        if (Haptics* haptics = world_.GetSystem<Haptics>()) haptics->OpenDevice();
        Audio* audio = world_.GetSystem<Audio>();
        if (!audio) {
            attached_ = true;
            return;
        }
#ifdef __EMSCRIPTEN__
        // A page has no threads; its audio starts at once (and sounds only
        // after the player's first touch anyway).
        device_ = Audio::OpenDevice(*audio, error_);
        music_ = SynthesizeMusic(audio->sampleRate());
        opened_ = true;
#else
        // Only SDL's audio is started on that thread; the game's thread keeps
        // off SDL's start and stop calls until it is done.
        // The music loop is made there too, off the game's thread.
        opener_ = std::thread([this, audio, rate = audio->sampleRate()] {
            device_ = Audio::OpenDevice(*audio, error_);
            if (device_) music_ = SynthesizeMusic(rate);
            Audio::EndThread();
            opened_.store(true, std::memory_order_release);
        });
#endif
    }
    if (!attached_ && opened_.load(std::memory_order_acquire)) {
        if (opener_.joinable()) opener_.join();
        Attach();
    }
}

void DeferredDevices::Attach() {
    attached_ = true;
    Audio* audio = world_.GetSystem<Audio>();
    if (device_ && audio)
        audio->AttachDevice(device_, std::move(music_));
    else if (!device_)
        Log::Warning("no sound: " + error_);
}
