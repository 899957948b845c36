/*
 * Runs interpolations through one coroutine, Drive, which turns summed frame times into a curve
 * factor and passes it to a callable. Typed puts a lerp between that factor and the caller's
 * action, Base picks the lerp for each value type, and the LerpCoroutine forms hand the finished
 * routine to Run or Chain. A pass delivers its values, calls onEnd, then pauses; a repeat goes
 * round again with the same end values, settings and clock.
 */
#include "kit/CoroutineTemplateLerp.h"

#include "kit/CoroutineTemplateWait.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace CoroutineTemplate {

namespace {

// Summed frame times drift by a few ulps; a run ends when it is this close to
// its end, as waits do.
constexpr double kTimeTolerance = 1e-6;

float LerpFloat(float a, float b, float k) {
    return a + (b - a) * k;
}

// The frame time of the world resuming the routine. Read after a frame wait,
// where the resuming world is the current one; kept from then on, so a value
// costs no look-up of the current world.
float FrameDelta(const Clock*& clock) {
    // The pointer is taken by reference, so the first call fills Drive's own variable and later
    // passes reuse it. Only the pointer is kept; deltaTime is read afresh on each call.
    if (!clock) clock = &World::Current().clock();
    return clock->deltaTime;
}

// The core behind every interpolation: hands `deliver` the curve's factor each
// frame. `deliver` is a concrete callable, so the typed front ends reach the
// caller's action in one call, the interpolation inlined.
template <class Deliver>
Routine Drive(float time, Deliver deliver, Action onEnd, SettingsRef settings) {
    if (!settings) settings = std::make_shared<const Settings>();
    // This reference stays valid across suspensions because settings is a by-value parameter, kept
    // in the coroutine frame.
    const Curve& curve = settings->curve;
    const Clock* clock = nullptr;
    if (settings->delay > 0) {
        // The early value matters only with a delay; without one, the first pass delivers the
        // start value straight away.
        if (settings->invokeOnceBeforeDelay) deliver(curve.Evaluate(0));
        co_await Wait(settings->delay);
    }
    do {
        double t = 0;
        // With time = 1 and frames of 0.4, the loop delivers the curve at 0, 0.4 and 0.8, then
        // leaves at t = 1.2. A time of zero never enters it, so the division by time is not
        // reached.
        while (t + kTimeTolerance < time) {
            deliver(curve.Evaluate(static_cast<float>(t / time)));
            co_await NextFrame();
            t += FrameDelta(clock);
        }
        if (!settings->pingPong) {
            // The loop stops short of the end or steps past it, so the exact end value is
            // delivered here.
            deliver(curve.Evaluate(1));
        } else {
            // The way back starts at exactly time, dropping any overshoot. In the example above it
            // delivers 1, 0.6 and 0.2, and the closing call then delivers 0.
            t = time;
            while (t > kTimeTolerance) {
                deliver(curve.Evaluate(static_cast<float>(t / time)));
                co_await NextFrame();
                t -= FrameDelta(clock);
            }
            deliver(curve.Evaluate(0));
        }
        if (onEnd) onEnd();
        // The pause also follows the last pass, so a routine that does not repeat finishes after
        // its interval, later than its onEnd.
        co_await Wait(settings->interval);
    } while (settings->repeat);
}

// Lerp(from, to, factor) to `action`; nothing to call when `action` is empty.
template <auto Lerp, class T>
Routine Typed(float time, T from, T to, ValueAction<T> action, Action onEnd, SettingsRef settings) {
    // Calling an empty std::function throws, so a callable that does nothing stands in. Delay,
    // passes and onEnd still run as usual, which makes such a routine a plain timer.
    if (!action)
        return Drive(
            time, [](float) {}, std::move(onEnd), std::move(settings));
    return Drive(
        time, [from, to, action = std::move(action)](float k) { action(Lerp(from, to, k)); },
        std::move(onEnd), std::move(settings));
}

} // namespace

Routine BaseCor(float time, ValueAction<float> action, Action onEnd, SettingsRef settings) {
    if (!action)
        return Drive(
            time, [](float) {}, std::move(onEnd), std::move(settings));
    return Drive(time, std::move(action), std::move(onEnd), std::move(settings));
}

Routine Base(float time, float from, float to, ValueAction<float> action, Action onEnd,
             SettingsRef settings) {
    return Typed<LerpFloat>(time, from, to, std::move(action), std::move(onEnd),
                            std::move(settings));
}

Routine Base(float time, Color from, Color to, ValueAction<Color> action, Action onEnd,
             SettingsRef settings) {
    return Typed<Color::LerpUnclamped>(time, from, to, std::move(action), std::move(onEnd),
                                       std::move(settings));
}

Routine Base(float time, Vector2 from, Vector2 to, ValueAction<Vector2> action, Action onEnd,
             SettingsRef settings) {
    return Typed<Vector2::LerpUnclamped>(time, from, to, std::move(action), std::move(onEnd),
                                         std::move(settings));
}

Routine Base(float time, Vector3 from, Vector3 to, ValueAction<Vector3> action, Action onEnd,
             SettingsRef settings) {
    return Typed<Vector3::LerpUnclamped>(time, from, to, std::move(action), std::move(onEnd),
                                         std::move(settings));
}

Routine Base(float time, Quaternion from, Quaternion to, ValueAction<Quaternion> action,
             Action onEnd, SettingsRef settings) {
    return Typed<Quaternion::LerpUnclamped>(time, from, to, std::move(action), std::move(onEnd),
                                            std::move(settings));
}

std::shared_ptr<CoroutineItem> LerpCoroutine(Behaviour& owner, float time,
                                             ValueAction<float> action, Action onEnd,
                                             SettingsRef settings) {
    return Run(owner, BaseCor(time, std::move(action), std::move(onEnd), std::move(settings)));
}

std::shared_ptr<CoroutineChainItem> LerpCoroutine(Behaviour& owner, bool chainHead, float time,
                                                  ValueAction<float> action, Action onEnd,
                                                  SettingsRef settings) {
    return Chain(owner, chainHead,
                 BaseCor(time, std::move(action), std::move(onEnd), std::move(settings)));
}

// Defines the plain and the chain form for one value type. A further type needs a Base overload
// for the body to call, and a matching entry in the header's list for callers to see it.
#define VOLLEY_LERP_FRONT_ENDS(T)                                                                  \
    std::shared_ptr<CoroutineItem> LerpCoroutine(Behaviour& owner, float time, T from, T to,       \
                                                 ValueAction<T> action, Action onEnd,              \
                                                 SettingsRef settings) {                           \
        return Run(owner, Base(time, from, to, std::move(action), std::move(onEnd),                \
                               std::move(settings)));                                              \
    }                                                                                              \
    std::shared_ptr<CoroutineChainItem> LerpCoroutine(                                             \
        Behaviour& owner, bool chainHead, float time, T from, T to, ValueAction<T> action,         \
        Action onEnd, SettingsRef settings) {                                                      \
        return Chain(                                                                              \
            owner, chainHead,                                                                      \
            Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));       \
    }
VOLLEY_LERP_FRONT_ENDS(float)
VOLLEY_LERP_FRONT_ENDS(Color)
VOLLEY_LERP_FRONT_ENDS(Vector2)
VOLLEY_LERP_FRONT_ENDS(Vector3)
VOLLEY_LERP_FRONT_ENDS(Quaternion)
#undef VOLLEY_LERP_FRONT_ENDS

} // namespace CoroutineTemplate
