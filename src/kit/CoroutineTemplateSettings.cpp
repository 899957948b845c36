/*
 * Supplies the stock curves and makes sure that settings built from arguments have a curve with
 * keys.
 */
#include "kit/CoroutineTemplateSettings.h"

namespace CoroutineTemplate {

Curve LinearCurve() {
    return Curve{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
}

Curve EaseInOutCurve() {
    return Curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
}

// In the initialisers these names mean the parameters, so the emptiness test reads the argument.
Settings::Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat,
                   float interval, Curve curve)
    : invokeOnceBeforeDelay(invokeOnceBeforeDelay), delay(delay), pingPong(pingPong),
      repeat(repeat), interval(interval),
      curve(curve.keys.empty() ? LinearCurve() : std::move(curve)) {}

} // namespace CoroutineTemplate
