#include "app/web/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// A hidden page gets no frames; game time stands still while it is away, so
// a gap longer than this counts as one ordinary frame.
constexpr double kLongestFrame = 0.25;

std::function<void(double)> gFrame;
double gLastMs = 0;
// The page's cap on frames a second (0: none) and when the next frame is due.
double gFrameMs = 0;
double gDueMs = 0;

// A display faster than the cap skips the frames that come early: each
// frame is due one cap interval after the last one's due time, so a 120 Hz
// display draws every other frame at a cap of 60. A late frame starts over.
bool FrameIsEarly(double now) {
    if (gFrameMs <= 0) return false;
    if (gDueMs > 0 && now + 1.0 < gDueMs) return true;
    gDueMs = gDueMs > 0 && now - gDueMs < gFrameMs ? gDueMs + gFrameMs : now + gFrameMs;
    return false;
}

void BrowserFrame() {
    const double now = emscripten_get_now();
    if (FrameIsEarly(now)) return;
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
    const double cap = EM_ASM_DOUBLE({ return Module.volleyFpsCap || 0; });
    gFrameMs = cap > 0 ? 1000.0 / cap : 0;
    // 0: at the display's refresh rate; true: this call does not return.
    emscripten_set_main_loop(BrowserFrame, 0, true);
    __builtin_unreachable();
}
