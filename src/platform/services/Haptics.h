// Haptic taps for the game: light and medium, behind one global on/off flag.
// Played on the platform's device where there is one (HapticsDevice.h);
// every tap given is also recorded (tests and headless runs read the record).
// Added to the world as a system; game code taps through the static facade,
// which uses the current world's Haptics if it has one.
#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>
#include <vector>

class HapticsDevice;

enum class HapticTap { Light, Medium };

class Haptics : public WorldSystem {
public:
    // No device: taps are only recorded.
    static std::unique_ptr<Haptics> CreateRecording();
    // With the platform's device (HapticsDevice::Open); only recording when
    // there is none.
    static std::unique_ptr<Haptics> CreateDevice();
    // Looks for that device now, for a Haptics made only recording (the game
    // starts SDL's haptics after its first frame); on the game's thread.
    void OpenDevice();
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Gives the tap, unless switched off.
    void Tap(HapticTap tap);
    // On by default; while off every tap does nothing.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    bool hasDevice() const { return device_ != nullptr; }
    // The taps given, oldest first (at most kKeptTaps).
    const std::vector<HapticTap>& taps() const { return taps_; }
    static constexpr size_t kKeptTaps = 256;

    // The current world's Haptics, or null.
    static Haptics* Current();
    // Facade over the current world's Haptics; each does nothing without one.
    static void Light();
    static void Medium();
    static void SetOn(bool on);
    static bool IsOn(); // true when there is no Haptics to switch off

private:
    Haptics() = default;
    bool enabled_ = true;
    std::vector<HapticTap> taps_;
    std::unique_ptr<HapticsDevice> device_;
};
