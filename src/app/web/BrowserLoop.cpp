#include "app/web/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// A hidden page gets no frames; game time stands still while it is away, so
// a gap longer than this counts as one ordinary frame.
constexpr double kLongestFrame = 0.25;

std::function<void(double)> gFrame;
double gLastMs = 0;

void BrowserFrame() {
    const double now = emscripten_get_now();
    double dt = gLastMs > 0 ? (now - gLastMs) / 1000.0 : 1.0 / 60;
    gLastMs = now;
    if (dt > kLongestFrame || dt <= 0) dt = 1.0 / 60;
    gFrame(dt);
    // The page counts frames for its loading screen and its tests, and keeps
    // the milliseconds the game's own work took.
    EM_ASM(
        {
            if (Module.onVolleyFrame) Module.onVolleyFrame($0);
        },
        emscripten_get_now() - now);
}

} // namespace

void RunBrowserLoop(std::function<void(double dt)> frame) {
    gFrame = std::move(frame);
    // 0: at the display's refresh rate; true: this call does not return.
    emscripten_set_main_loop(BrowserFrame, 0, true);
    __builtin_unreachable();
}
