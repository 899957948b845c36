#include "kit/CoroutineTemplateLerp.h"

#include "kit/CoroutineTemplateWait.h"
#include "platform/core/Time.h"

namespace CoroutineTemplate {

namespace {

// Summed frame times drift by a few ulps; a run ends when it is this close to
// its end, as waits do.
constexpr double kTimeTolerance = 1e-6;

float LerpFloat(float a, float b, float k) {
    return a + (b - a) * k;
}

} // namespace

Routine BaseCor(float time, ValueAction<float> action, Action onEnd, SettingsRef settings) {
    if (!settings) settings = std::make_shared<const Settings>();
    const Curve& curve = settings->curve;
    auto deliver = [&](float fraction) {
        if (action) action(curve.Evaluate(fraction));
    };
    if (settings->delay > 0) {
        if (settings->invokeOnceBeforeDelay) deliver(0);
        co_await Wait(settings->delay);
    }
    do {
        double t = 0;
        while (t + kTimeTolerance < time) {
            deliver(static_cast<float>(t / time));
            co_await NextFrame();
            t += Time::deltaTime();
        }
        if (!settings->pingPong) {
            deliver(1);
        } else {
            t = time;
            while (t > kTimeTolerance) {
                deliver(static_cast<float>(t / time));
                co_await NextFrame();
                t -= Time::deltaTime();
            }
            deliver(0);
        }
        if (onEnd) onEnd();
        co_await Wait(settings->interval);
    } while (settings->repeat);
}

Routine Base(float time, float from, float to, ValueAction<float> action, Action onEnd,
             SettingsRef settings) {
    return BaseCor<float>(time, from, to, LerpFloat, std::move(action), std::move(onEnd),
                          std::move(settings));
}

Routine Base(float time, Color from, Color to, ValueAction<Color> action, Action onEnd,
             SettingsRef settings) {
    return BaseCor<Color>(time, from, to, Color::LerpUnclamped, std::move(action), std::move(onEnd),
                          std::move(settings));
}

Routine Base(float time, Vector2 from, Vector2 to, ValueAction<Vector2> action, Action onEnd,
             SettingsRef settings) {
    return BaseCor<Vector2>(time, from, to, Vector2::LerpUnclamped, std::move(action),
                            std::move(onEnd), std::move(settings));
}

Routine Base(float time, Vector3 from, Vector3 to, ValueAction<Vector3> action, Action onEnd,
             SettingsRef settings) {
    return BaseCor<Vector3>(time, from, to, Vector3::LerpUnclamped, std::move(action),
                            std::move(onEnd), std::move(settings));
}

Routine Base(float time, Quaternion from, Quaternion to, ValueAction<Quaternion> action,
             Action onEnd, SettingsRef settings) {
    return BaseCor<Quaternion>(time, from, to, Quaternion::LerpUnclamped, std::move(action),
                               std::move(onEnd), std::move(settings));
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
