// The device a Haptics plays its taps on, one kind per platform: an SDL
// haptic device or rumbling controller natively (HapticsSdl.cpp), the
// Vibration API in a browser page (web/HapticsWeb.cpp).
#pragma once

#include <memory>
#include <string>

class HapticsDevice {
public:
    // The platform's device, or null with the reason in `why`; on the game's thread.
    static std::unique_ptr<HapticsDevice> Open(std::string& why);
    virtual ~HapticsDevice() = default;
    // One tap of `strength` (0..1) for `milliseconds`.
    virtual void Rumble(float strength, unsigned milliseconds) = 0;
};
