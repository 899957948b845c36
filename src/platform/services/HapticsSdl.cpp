// Taps on the first SDL haptic device that rumbles, else on the first
// rumbling controller.
#include "platform/services/HapticsDevice.h"

#include <SDL.h>

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK;

class SdlRumble : public HapticsDevice {
public:
    ~SdlRumble() override {
        if (haptic_) SDL_HapticClose(haptic_);
        if (joystick_) SDL_JoystickClose(joystick_);
        SDL_QuitSubSystem(kSubsystems);
    }

    void Rumble(float strength, unsigned milliseconds) override {
        if (haptic_) {
            SDL_HapticRumblePlay(haptic_, strength, milliseconds);
        } else if (joystick_) {
            auto level = static_cast<Uint16>(strength * 0xFFFF);
            SDL_JoystickRumble(joystick_, level, level, milliseconds);
        }
    }

    // Opens the first device that rumbles; false when there is none.
    bool Open() {
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            haptic_ = SDL_HapticOpen(i);
            if (haptic_ && (SDL_HapticRumbleSupported(haptic_) != SDL_TRUE ||
                            SDL_HapticRumbleInit(haptic_) != 0)) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
        for (int i = 0; i < SDL_NumJoysticks() && !haptic_ && !joystick_; ++i) {
            joystick_ = SDL_JoystickOpen(i);
            if (joystick_ && SDL_JoystickHasRumble(joystick_) != SDL_TRUE) {
                SDL_JoystickClose(joystick_);
                joystick_ = nullptr;
            }
        }
        return haptic_ || joystick_;
    }

private:
    SDL_Haptic* haptic_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace

std::unique_ptr<HapticsDevice> HapticsDevice::Open(std::string& why) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    // The device quits the subsystems again when it goes, found or not.
    auto device = std::make_unique<SdlRumble>();
    if (device->Open()) return device;
    why = "no device that rumbles";
    return nullptr;
}
