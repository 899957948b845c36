#include "app/web/PageSafeArea.h"

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

namespace {

struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
};

Insets gInsets;
bool gChanged = false;

// A whole number of pixels, 0 for anything that is not a length.
float Pixels(float value) {
    return std::isfinite(value) && value > 0 ? std::round(value) : 0.0f;
}

} // namespace

// Called by the page (Module._volley_set_safe_area) with the insets in pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void volley_set_safe_area(float top, float bottom, float left,
                                                          float right) {
    gInsets = {Pixels(top), Pixels(bottom), Pixels(left), Pixels(right)};
    gChanged = true;
}

void ApplyPageSafeArea(UiScreen& screen) {
    if (!gChanged) return;
    gChanged = false;
    const Insets& i = gInsets;
    screen.safeTop = i.top;
    screen.safeBottom = i.bottom;
    screen.safeLeft = i.left;
    screen.safeRight = i.right;
    auto n = [](float v) { return std::to_string(int(v)); };
    Log::Info("safe area: top " + n(i.top) + ", bottom " + n(i.bottom) + ", left " + n(i.left) +
              ", right " + n(i.right) + " pixels");
}
