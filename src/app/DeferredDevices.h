// The sound and rumble devices of a windowed run, started once the first frame
// is on screen: starting SDL audio can take a tenth of a second (it probes
// sound servers and cards), which the player would otherwise spend looking at
// an empty window. Until then effects and taps are only recorded. The music
// loop is synthesised on the same thread.
#pragma once

#include "platform/audio/SoundEffect.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class World;

class DeferredDevices {
public:
    explicit DeferredDevices(World& world);
    // Waits for a device still being opened, so SDL is never stopped under it.
    ~DeferredDevices();
    DeferredDevices(const DeferredDevices&) = delete;
    DeferredDevices& operator=(const DeferredDevices&) = delete;

    // Call after each presented frame. The first call opens the rumble device
    // and starts opening the sound device (on a thread of its own where there
    // are threads); a later one hands the sound device to the world's Audio.
    void AfterFrame();

private:
    void Attach();

    World& world_;
    bool started_ = false, attached_ = false;
    unsigned device_ = 0; // written by the opening thread until `opened_`
    std::string error_;
    SoundClip music_; // the music loop, made by the opening thread too
    std::atomic<bool> opened_{false};
    std::thread opener_;
};
