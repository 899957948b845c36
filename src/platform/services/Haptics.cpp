/*
 * Turns light and medium taps into short rumbles and keeps a bounded record of them. The static
 * calls look up the current world's instance each time and forward to it; Tap then checks the
 * flag, rumbles if a device is open, and records.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/HapticsDevice.h"

namespace {

struct TapFeel {
    float strength; // 0..1
    unsigned milliseconds;
};

TapFeel FeelOf(HapticTap tap) {
    return tap == HapticTap::Light ? TapFeel{0.35f, 25} : TapFeel{0.7f, 45};
}

} // namespace

// Defined here because the header only forward-declares HapticsDevice, and destroying device_
// needs the complete type.
Haptics::~Haptics() = default;

std::unique_ptr<Haptics> Haptics::CreateRecording() {
    return std::unique_ptr<Haptics>(new Haptics());
}

std::unique_ptr<Haptics> Haptics::CreateDevice() {
    std::unique_ptr<Haptics> haptics(new Haptics());
    haptics->OpenDevice();
    return haptics;
}

void Haptics::OpenDevice() {
    // An open device is kept; after a failed attempt, another call tries again.
    if (device_) return;
    std::string why;
    device_ = HapticsDevice::Open(why);
    if (!device_) Log::Info("no haptics: " + why);
}

void Haptics::Tap(HapticTap tap) {
    if (!enabled_) return;
    if (device_) {
        const TapFeel feel = FeelOf(tap);
        device_->Rumble(feel.strength, feel.milliseconds);
    }
    // At 256 taps the oldest goes before the new one is added.
    if (taps_.size() == kKeptTaps) taps_.erase(taps_.begin());
    taps_.push_back(tap);
}

Haptics* Haptics::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<Haptics>() : nullptr;
}

void Haptics::Light() {
    if (Haptics* h = Current()) h->Tap(HapticTap::Light);
}

void Haptics::Medium() {
    if (Haptics* h = Current()) h->Tap(HapticTap::Medium);
}

void Haptics::SetOn(bool on) {
    if (Haptics* h = Current()) h->SetEnabled(on);
}

bool Haptics::IsOn() {
    Haptics* h = Current();
    return !h || h->enabled();
}
