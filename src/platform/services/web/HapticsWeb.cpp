// Taps in the browser: the Vibration API (navigator.vibrate), which phones
// that vibrate offer. It sets a length, not a strength, so a stronger tap
// lasts longer. The browser ignores a call before the player's first touch
// of the page; the page makes none then and never fails when it cannot vibrate.
#include "platform/services/HapticsDevice.h"

#include <emscripten/emscripten.h>

namespace {

class Vibration : public HapticsDevice {
public:
    void Rumble(float, unsigned milliseconds) override {
        EM_ASM(
            {
                const a = navigator.userActivation;
                if (a && !a.hasBeenActive) return;
                try {
                    navigator.vibrate($0);
                } catch (e) {
                }
            },
            milliseconds);
    }
};

} // namespace

std::unique_ptr<HapticsDevice> HapticsDevice::Open(std::string& why) {
    if (EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; })) {
        return std::make_unique<Vibration>();
    }
    why = "this browser cannot vibrate";
    return nullptr;
}
