/*
 * Turns linear progress into eased progress for the curve named by an Ease value. EaseValue is the
 * way in: it settles both ends itself, then hands the rest to a tweeny curve through Run or to one
 * of the local functions built on PortableMath. The local exponential and elastic curves share
 * TwoTo, and the elastic ones also share ElasticWave. The curves are pure functions of their
 * arguments.
 */
#include "platform/tween/Tween.h"

#include "platform/core/PortableMath.h"

#include <tweeny/easing.h>

Ease TweenSettings::defaultEase = Ease::OutQuad;

namespace {

// Fixing the library's start at 0 and end at 1 makes its result the eased fraction itself.
template <class E> float Run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}

// The curves that need sines and powers, as the library writes them but with
// the maths every build computes alike (the library calls the system's, which
// round differently natively and in the browser, and replays part ways).
constexpr float kPi = 3.14159265358979323846f;

float SineIn(float t) {
    return -PortableMath::Cos(t * kPi / 2) + 1.0f;
}
float SineOut(float t) {
    return PortableMath::Sin(t * kPi / 2);
}
float SineInOut(float t) {
    return -0.5f * (PortableMath::Cos(t * kPi) - 1.0f);
}
float TwoTo(float x) {
    return PortableMath::Pow(2.0f, x);
}
// Gives 2^-10, about 0.001, at t = 0 rather than 0, so it relies on EaseValue answering the ends
// first.
float ExpoIn(float t) {
    return TwoTo(10 * (t - 1));
}
float ExpoOut(float t) {
    return -TwoTo(-10 * t) + 1.0f;
}
// Doubling t gives each half its own curve: 0.25 becomes 0.5 and yields 0.5 * 2^-5, about 0.016.
// Both halves give 0.5 at the middle, so the curve has no jump there.
float ExpoInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * TwoTo(10 * (t - 1));
    return 0.5f * (-TwoTo(-10 * (t - 1)) + 2.0f);
}
// The quarter-period shift makes the wave -1 at t = 0, which is what lets ElasticOut start at 1 -
// 1 = 0 and ElasticIn finish at 1.
float ElasticWave(float t, float period) {
    return PortableMath::Sin((t - period / 4) * (2 * kPi) / period);
}
float ElasticIn(float t) {
    if (t <= 0.00001f) return 0.0f;
    if (t >= 0.999f) return 1.0f;
    t -= 1;
    return -(TwoTo(10 * t) * ElasticWave(t, 0.3f));
}
// Swings past the end before settling: at t = 0.15 the wave peaks at 1, giving 2^-1.5 + 1, about
// 1.35.
float ElasticOut(float t) {
    if (t <= 0.00001f) return 0.0f;
    if (t >= 0.999f) return 1.0f;
    return TwoTo(-10 * t) * ElasticWave(t, 0.3f) + 1.0f;
}
float ElasticInOut(float t) {
    if (t <= 0.00001f) return 0.0f;
    if (t >= 0.999f) return 1.0f;
    // Progress now runs from -1 to 1, with the halves meeting at 0.5 where it is 0.
    t = t * 2 - 1;
    const float period = 0.3f * 1.5f;
    if (t < 0) return -0.5f * (TwoTo(10 * t) * ElasticWave(t, period));
    return TwoTo(-10 * t) * ElasticWave(t, period) * 0.5f + 1.0f;
}

} // namespace

// Only t is clamped, not the result: the back and elastic curves leave 0..1 on the way, so callers
// must cope with values outside it.
float EaseValue(Ease ease, float t) {
    // Every curve starts at 0 and ends at exactly 1; the exponential curves
    // would otherwise stop a thousandth short.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return Run(E::linear, t);
    case Ease::InSine:
        return SineIn(t);
    case Ease::OutSine:
        return SineOut(t);
    case Ease::InOutSine:
        return SineInOut(t);
    case Ease::InQuad:
        return Run(E::quadraticIn, t);
    case Ease::OutQuad:
        return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
        return Run(E::quadraticInOut, t);
    case Ease::InCubic:
        return Run(E::cubicIn, t);
    case Ease::OutCubic:
        return Run(E::cubicOut, t);
    case Ease::InOutCubic:
        return Run(E::cubicInOut, t);
    case Ease::InQuart:
        return Run(E::quarticIn, t);
    case Ease::OutQuart:
        return Run(E::quarticOut, t);
    case Ease::InOutQuart:
        return Run(E::quarticInOut, t);
    case Ease::InQuint:
        return Run(E::quinticIn, t);
    case Ease::OutQuint:
        return Run(E::quinticOut, t);
    case Ease::InOutQuint:
        return Run(E::quinticInOut, t);
    case Ease::InExpo:
        return ExpoIn(t);
    case Ease::OutExpo:
        return ExpoOut(t);
    case Ease::InOutExpo:
        return ExpoInOut(t);
    case Ease::InCirc:
        return Run(E::circularIn, t);
    case Ease::OutCirc:
        return Run(E::circularOut, t);
    case Ease::InOutCirc:
        return Run(E::circularInOut, t);
    case Ease::InBack:
        return Run(E::backIn, t);
    case Ease::OutBack:
        return Run(E::backOut, t);
    case Ease::InOutBack:
        return Run(E::backInOut, t);
    case Ease::InElastic:
        return ElasticIn(t);
    case Ease::OutElastic:
        return ElasticOut(t);
    case Ease::InOutElastic:
        return ElasticInOut(t);
    case Ease::InBounce:
        return Run(E::bounceIn, t);
    case Ease::OutBounce:
        return Run(E::bounceOut, t);
    case Ease::InOutBounce:
        return Run(E::bounceInOut, t);
    }
    // Reached only by a value that is no enumerator, such as a bad cast; it then eases linearly.
    return t;
}
