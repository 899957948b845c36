/*
 * Works out the number of dots from the clock on each update, so no counter is kept between
 * frames.
 */
#include "ui/LoadingScreen.h"

#include "platform/core/Time.h"

#include <cmath>

namespace Kestrel::UI {

void LoadingScreen::fields(FieldVisitor& v) {
    v("loadingTMP", loadingTMP);
    v("loadingText", loadingText);
    v("dotsSpeed", dotsSpeed);
}

void LoadingScreen::OnUpdate() {
    Text* text = loadingTMP.get();
    if (!text) return;
    double steps = std::fmod(Time::timeAsDouble() * dotsSpeed, 4.0);
    // An infinite or NaN speed makes fmod return NaN, which must not reach the int cast.
    if (!std::isfinite(steps)) steps = 0;
    // Floor matters below zero: -0.5 gives -1 and so 3 dots, where a plain cast would give 0.
    int dots = static_cast<int>(std::floor(steps));
    if (dots < 0) dots += 4; // a negative speed counts down through the same four steps
    text->SetText(loadingText + std::string(static_cast<size_t>(dots), '.'));
}

} // namespace Kestrel::UI
