// Moves, scales and rotations of scene objects over time, built on the 3-vector
// interpolation. Start values are read when called; each step writes only the
// components `axis` selects. `space` 0 is world coordinates, any other value
// coordinates local to the parent. Without a `transform` argument the owner's
// own scene object is driven.
#pragma once

#include "kit/Axis.h"
#include "kit/CoroutineTemplateLerp.h"
#include "platform/core/SceneObject.h"

namespace CoroutineTemplate {

// Routine builders. Moves and scales take the other components from the
// object's current value at each step; rotations hold them at the start angles.
Routine MoveTo(SceneObject& transform, Vector3 target, float time, Axis axis = Axis::ALL,
               int space = 0, Action onEnd = {}, SettingsRef settings = {});
Routine ScaleTo(SceneObject& transform, Vector3 target, float time, Axis axis = Axis::ALL,
                Action onEnd = {}, SettingsRef settings = {});
// Interpolates the Euler angles as plain numbers up to the angles `target`.
Routine Rotate(SceneObject& transform, Vector3 target, float time, Axis axis = Axis::ALL,
               int space = 0, Action onEnd = {}, SettingsRef settings = {});

using Item = std::shared_ptr<CoroutineItem>;
using ChainItem = std::shared_ptr<CoroutineChainItem>;

// Position to `target`, or to the start plus (x, y, z).
Item MoveTo(Behaviour& owner, Vector3 target, float time, Axis axis = Axis::ALL, int space = 0,
            Action onEnd = {}, SettingsRef settings = {});
Item MoveTo(Behaviour& owner, SceneObject& transform, Vector3 target, float time,
            Axis axis = Axis::ALL, int space = 0, Action onEnd = {}, SettingsRef settings = {});
Item MoveTo(Behaviour& owner, float time, float x = 0, float y = 0, float z = 0,
            Axis axis = Axis::ALL, int space = 0, Action onEnd = {}, SettingsRef settings = {});
Item MoveTo(Behaviour& owner, float time, SceneObject& transform, float x = 0, float y = 0,
            float z = 0, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
            SettingsRef settings = {});
ChainItem MoveTo(Behaviour& owner, bool chainHead, Vector3 target, float time,
                 Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});
ChainItem MoveTo(Behaviour& owner, bool chainHead, SceneObject& transform, Vector3 target,
                 float time, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});
ChainItem MoveTo(Behaviour& owner, bool chainHead, float time, float x = 0, float y = 0,
                 float z = 0, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});
ChainItem MoveTo(Behaviour& owner, bool chainHead, float time, SceneObject& transform, float x = 0,
                 float y = 0, float z = 0, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});

// Local scale to `target`.
Item ScaleTo(Behaviour& owner, Vector3 target, float time, Axis axis = Axis::ALL, Action onEnd = {},
             SettingsRef settings = {});
Item ScaleTo(Behaviour& owner, SceneObject& transform, Vector3 target, float time,
             Axis axis = Axis::ALL, Action onEnd = {}, SettingsRef settings = {});
ChainItem ScaleTo(Behaviour& owner, bool chainHead, Vector3 target, float time,
                  Axis axis = Axis::ALL, Action onEnd = {}, SettingsRef settings = {});
ChainItem ScaleTo(Behaviour& owner, bool chainHead, SceneObject& transform, Vector3 target,
                  float time, Axis axis = Axis::ALL, Action onEnd = {}, SettingsRef settings = {});

// Euler angles to `target`.
Item RotateTo(Behaviour& owner, float time, Vector3 target, Axis axis = Axis::ALL, int space = 0,
              Action onEnd = {}, SettingsRef settings = {});
Item RotateTo(Behaviour& owner, float time, SceneObject& transform, Vector3 target,
              Axis axis = Axis::ALL, int space = 0, Action onEnd = {}, SettingsRef settings = {});
ChainItem RotateTo(Behaviour& owner, bool chainHead, float time, Vector3 target,
                   Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                   SettingsRef settings = {});
ChainItem RotateTo(Behaviour& owner, bool chainHead, float time, SceneObject& transform,
                   Vector3 target, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                   SettingsRef settings = {});

// Euler angles to the start plus `value` (or (x, y, z)).
Item Rotate(Behaviour& owner, float time, Vector3 value, Axis axis = Axis::ALL, int space = 0,
            Action onEnd = {}, SettingsRef settings = {});
Item Rotate(Behaviour& owner, float time, float x = 0, float y = 0, float z = 0,
            Axis axis = Axis::ALL, int space = 0, Action onEnd = {}, SettingsRef settings = {});
Item Rotate(Behaviour& owner, float time, SceneObject& transform, Vector3 value,
            Axis axis = Axis::ALL, int space = 0, Action onEnd = {}, SettingsRef settings = {});
Item Rotate(Behaviour& owner, float time, SceneObject& transform, float x = 0, float y = 0,
            float z = 0, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
            SettingsRef settings = {});
ChainItem Rotate(Behaviour& owner, bool chainHead, float time, Vector3 value, Axis axis = Axis::ALL,
                 int space = 0, Action onEnd = {}, SettingsRef settings = {});
ChainItem Rotate(Behaviour& owner, bool chainHead, float time, float x = 0, float y = 0,
                 float z = 0, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});
ChainItem Rotate(Behaviour& owner, bool chainHead, float time, SceneObject& transform,
                 Vector3 value, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});
ChainItem Rotate(Behaviour& owner, bool chainHead, float time, SceneObject& transform, float x = 0,
                 float y = 0, float z = 0, Axis axis = Axis::ALL, int space = 0, Action onEnd = {},
                 SettingsRef settings = {});

} // namespace CoroutineTemplate
