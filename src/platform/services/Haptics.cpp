/*
 * Plays taps on rumble hardware through SDL and keeps a bounded record of them. The static calls
 * find the current world's Haptics and forward to Tap or the on/off flag. Tap plays on the device
 * if one was opened and records the tap either way, so a missing device changes nothing for
 * callers.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <SDL.h>

namespace {

// SDL counts starts per subsystem, so the same mask must be used to start and to quit.
constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK;

struct TapFeel {
    float strength; // 0..1
    Uint32 milliseconds;
};

TapFeel FeelOf(HapticTap tap) {
    return tap == HapticTap::Light ? TapFeel{0.35f, 25} : TapFeel{0.7f, 45};
}

} // namespace

// One open rumble device: a haptic device, or a joystick that rumbles.
struct Haptics::Device {
    SDL_Haptic* haptic = nullptr;
    SDL_Joystick* joystick = nullptr;

    // Quits the subsystems unconditionally, so a Device may be made only after they were started
    // successfully. The handles are closed first, while their subsystems still run.
    ~Device() {
        if (haptic) SDL_HapticClose(haptic);
        if (joystick) SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(kSubsystems);
    }

    void Rumble(TapFeel feel) {
        if (haptic) {
            SDL_HapticRumblePlay(haptic, feel.strength, feel.milliseconds);
        } else if (joystick) {
            // Scales 0..1 to SDL's 16-bit range: 0.35 gives 22937 and 0.7 gives 45874. Both motors
            // get the same level.
            auto level = static_cast<Uint16>(feel.strength * 0xFFFF);
            SDL_JoystickRumble(joystick, level, level, feel.milliseconds);
        }
    }

    // Opens the first device that rumbles; false when there is none.
    bool Open() {
        // A device that cannot rumble is closed and set back to null, which is what lets the loop
        // go on to the next one.
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            haptic = SDL_HapticOpen(i);
            if (haptic && (SDL_HapticRumbleSupported(haptic) != SDL_TRUE ||
                           SDL_HapticRumbleInit(haptic) != 0)) {
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
        // Skipped entirely when a haptic device was found, so at most one of the two handles is
        // set.
        for (int i = 0; i < SDL_NumJoysticks() && !haptic && !joystick; ++i) {
            joystick = SDL_JoystickOpen(i);
            if (joystick && SDL_JoystickHasRumble(joystick) != SDL_TRUE) {
                SDL_JoystickClose(joystick);
                joystick = nullptr;
            }
        }
        return haptic || joystick;
    }
};

// Defined here because destroying `device_` needs the complete Device type.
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
    // A second call must not start the subsystems again, as the one Device quits them only once.
    if (device_) return;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Info(std::string("no haptics: ") + SDL_GetError());
        return;
    }
    // The device quits the subsystems again when it goes, found or not.
    auto device = std::make_unique<Device>();
    if (device->Open())
        device_ = std::move(device);
    else
        Log::Info("no haptics: no device that rumbles");
}

void Haptics::Tap(HapticTap tap) {
    // Taps given while off are not recorded either.
    if (!enabled_) return;
    if (device_) device_->Rumble(FeelOf(tap));
    // At 256 entries the oldest makes room, so the 257th tap pushes out the first.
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
