// The interpolation routines of the kit's routine library: a core that drives
// a factor from 0 to 1 over `time` along the settings' curve, and typed front
// ends for numbers, colours, vectors and rotations. Each front end has a
// plain form (started at once) and a chain form (`chainHead` after the owner).
#pragma once

#include "kit/CoroutineChainItem.h"
#include "kit/CoroutineItem.h"
#include "kit/CoroutineTemplateSettings.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <functional>
#include <memory>

namespace CoroutineTemplate {

using Action = std::function<void()>;
template <class T> using ValueAction = std::function<void(T)>;
template <class T> using LerpFunc = std::function<T(T, T, float)>;

// The core: each frame calls `action` with the curve's factor (skipped when
// `action` is empty), `onEnd` after every pass. Empty `settings`: defaults.
Routine BaseCor(float time, ValueAction<float> action, Action onEnd = {},
                SettingsRef settings = {});

// Generic front end: `action` receives lerpFunc(from, to, factor).
template <class T>
Routine BaseCor(float time, T from, T to, LerpFunc<T> lerpFunc, ValueAction<T> action,
                Action onEnd = {}, SettingsRef settings = {}) {
    ValueAction<float> step;
    if (action)
        step = [from, to, lerpFunc = std::move(lerpFunc), action = std::move(action)](float k) {
            action(lerpFunc(from, to, k));
        };
    return BaseCor(time, std::move(step), std::move(onEnd), std::move(settings));
}

// Unclamped interpolations: per component for numbers, colours and vectors,
// normalised linear for rotations.
Routine Base(float time, float from, float to, ValueAction<float> action, Action onEnd = {},
             SettingsRef settings = {});
Routine Base(float time, Color from, Color to, ValueAction<Color> action, Action onEnd = {},
             SettingsRef settings = {});
Routine Base(float time, Vector2 from, Vector2 to, ValueAction<Vector2> action, Action onEnd = {},
             SettingsRef settings = {});
Routine Base(float time, Vector3 from, Vector3 to, ValueAction<Vector3> action, Action onEnd = {},
             SettingsRef settings = {});
Routine Base(float time, Quaternion from, Quaternion to, ValueAction<Quaternion> action,
             Action onEnd = {}, SettingsRef settings = {});

// The factor itself.
std::shared_ptr<CoroutineItem> LerpCoroutine(Behaviour& owner, float time,
                                             ValueAction<float> action, Action onEnd = {},
                                             SettingsRef settings = {});
std::shared_ptr<CoroutineChainItem> LerpCoroutine(Behaviour& owner, bool chainHead, float time,
                                                  ValueAction<float> action, Action onEnd = {},
                                                  SettingsRef settings = {});

// A value from `from` to `to`.
#define VOLLEY_LERP_FRONT_ENDS(T)                                                                  \
    std::shared_ptr<CoroutineItem> LerpCoroutine(Behaviour& owner, float time, T from, T to,       \
                                                 ValueAction<T> action, Action onEnd = {},         \
                                                 SettingsRef settings = {});                       \
    std::shared_ptr<CoroutineChainItem> LerpCoroutine(                                             \
        Behaviour& owner, bool chainHead, float time, T from, T to, ValueAction<T> action,         \
        Action onEnd = {}, SettingsRef settings = {});
VOLLEY_LERP_FRONT_ENDS(float)
VOLLEY_LERP_FRONT_ENDS(Color)
VOLLEY_LERP_FRONT_ENDS(Vector2)
VOLLEY_LERP_FRONT_ENDS(Vector3)
VOLLEY_LERP_FRONT_ENDS(Quaternion)
#undef VOLLEY_LERP_FRONT_ENDS

} // namespace CoroutineTemplate
