/*
 * Turns a goal for a scene object into an interpolation whose write step reaches that object
 * through a checked reference. The builders without an owner do the real work. The owner forms
 * fill in a missing transform, turn offsets into absolute targets and pass the built routine to
 * Run or Chain. The owner runs the routine while the transform is what changes, and the two may
 * belong to different objects. Both ends of the interpolation are fixed at the call, so the object
 * must already stand at its start by then.
 */
#include "kit/CoroutineTemplateTransform.h"

#include "kit/CoroutineTemplateWait.h"

namespace CoroutineTemplate {

namespace {

bool IsWorld(int space) {
    return space == 0;
}

// Reads must use the same space as the writes. Under an unrotated, unscaled parent at x = 10, a
// local x of 1 is 11 in world terms, so mixing the two would make the object jump.
Vector3 ReadPosition(const SceneObject& o, int space) {
    return IsWorld(space) ? o.position() : o.localPosition();
}

Vector3 ReadAngles(const SceneObject& o, int space) {
    return IsWorld(space) ? o.eulerAngles() : o.localEulerAngles();
}

} // namespace

Routine MoveTo(SceneObject& transform, Vector3 target, float time, Axis axis, int space,
               Action onEnd, SettingsRef settings) {
    // The lambda outlives this call, so it holds a Ref and not the plain reference. Once the
    // object is gone the writes do nothing, but the timing goes on and onEnd is still called.
    Ref<SceneObject> ref(transform);
    auto write = [ref, axis, space](Vector3 v) {
        SceneObject* o = ref.get();
        if (!o) return;
        // The object's position is read anew at each step for the components left out. With only x
        // selected, moving from (1, 2, 3) to (5, 9, 9) writes (3, 2, 3) at factor 0.5, and if
        // other code sets y to 7, that 7 is kept.
        Vector3 p = ApplyAxis(axis, v, ReadPosition(*o, space));
        if (IsWorld(space))
            o->SetPosition(p);
        else
            o->SetLocalPosition(p);
    };
    // This is an ordinary function, not a coroutine, so the start is read now and not at the first
    // step. A move built while the object is at x = 0 starts from 0, even if the object has
    // reached 5 by the time the routine runs.
    return Base(time, ReadPosition(transform, space), target, write, std::move(onEnd),
                std::move(settings));
}

Routine ScaleTo(SceneObject& transform, Vector3 target, float time, Axis axis, Action onEnd,
                SettingsRef settings) {
    Ref<SceneObject> ref(transform);
    auto write = [ref, axis](Vector3 v) {
        // The target is a scale to reach, not a multiplier: a target of (2, 2, 2) shrinks an
        // object whose local scale is 4.
        if (SceneObject* o = ref.get()) o->SetLocalScale(ApplyAxis(axis, v, o->localScale()));
    };
    return Base(time, transform.localScale(), target, write, std::move(onEnd), std::move(settings));
}

// Without an owner, `target` holds the final angles; the owner forms of the same name take an
// amount to add instead. The angles are plain numbers, so going from 350 to 10 passes through 180
// halfway.
Routine Rotate(SceneObject& transform, Vector3 target, float time, Axis axis, int space,
               Action onEnd, SettingsRef settings) {
    Ref<SceneObject> ref(transform);
    Vector3 start = ReadAngles(transform, space);
    auto write = [ref, axis, space, start](Vector3 v) {
        SceneObject* o = ref.get();
        if (!o) return;
        // Unlike in MoveTo, the components left out come from the captured start, so turns that
        // other code makes about them are overwritten at the next step.
        Vector3 angles = ApplyAxis(axis, v, start);
        if (IsWorld(space))
            o->SetEulerAngles(angles);
        else
            o->SetLocalEulerAngles(angles);
    };
    return Base(time, start, target, write, std::move(onEnd), std::move(settings));
}

Item MoveTo(Behaviour& owner, Vector3 target, float time, Axis axis, int space, Action onEnd,
            SettingsRef settings) {
    return MoveTo(owner, owner.object(), target, time, axis, space, std::move(onEnd),
                  std::move(settings));
}

Item MoveTo(Behaviour& owner, SceneObject& transform, Vector3 target, float time, Axis axis,
            int space, Action onEnd, SettingsRef settings) {
    return Run(owner,
               MoveTo(transform, target, time, axis, space, std::move(onEnd), std::move(settings)));
}

// The place of `time` tells the moves apart: straight after the owner (and chainHead, if given)
// the numbers are an offset, while after a Vector3 target the move is absolute.
Item MoveTo(Behaviour& owner, float time, float x, float y, float z, Axis axis, int space,
            Action onEnd, SettingsRef settings) {
    return MoveTo(owner, time, owner.object(), x, y, z, axis, space, std::move(onEnd),
                  std::move(settings));
}

Item MoveTo(Behaviour& owner, float time, SceneObject& transform, float x, float y, float z,
            Axis axis, int space, Action onEnd, SettingsRef settings) {
    // The offset becomes a fixed target once, here. From (1, 0, 0) with x = 2 the target is (3, 0,
    // 0), and with repeat set each pass runs from 1 to 3 again instead of moving further on.
    Vector3 target = ReadPosition(transform, space) + Vector3(x, y, z);
    return MoveTo(owner, transform, target, time, axis, space, std::move(onEnd),
                  std::move(settings));
}

ChainItem MoveTo(Behaviour& owner, bool chainHead, Vector3 target, float time, Axis axis, int space,
                 Action onEnd, SettingsRef settings) {
    return MoveTo(owner, chainHead, owner.object(), target, time, axis, space, std::move(onEnd),
                  std::move(settings));
}

ChainItem MoveTo(Behaviour& owner, bool chainHead, SceneObject& transform, Vector3 target,
                 float time, Axis axis, int space, Action onEnd, SettingsRef settings) {
    return Chain(
        owner, chainHead,
        MoveTo(transform, target, time, axis, space, std::move(onEnd), std::move(settings)));
}

ChainItem MoveTo(Behaviour& owner, bool chainHead, float time, float x, float y, float z, Axis axis,
                 int space, Action onEnd, SettingsRef settings) {
    return MoveTo(owner, chainHead, time, owner.object(), x, y, z, axis, space, std::move(onEnd),
                  std::move(settings));
}

ChainItem MoveTo(Behaviour& owner, bool chainHead, float time, SceneObject& transform, float x,
                 float y, float z, Axis axis, int space, Action onEnd, SettingsRef settings) {
    // The offset counts from where the object is when the link is built, not when its turn comes.
    // Two links with x = 2 built together at x = 0 both aim at x = 2.
    Vector3 target = ReadPosition(transform, space) + Vector3(x, y, z);
    return MoveTo(owner, chainHead, transform, target, time, axis, space, std::move(onEnd),
                  std::move(settings));
}

Item ScaleTo(Behaviour& owner, Vector3 target, float time, Axis axis, Action onEnd,
             SettingsRef settings) {
    return ScaleTo(owner, owner.object(), target, time, axis, std::move(onEnd),
                   std::move(settings));
}

Item ScaleTo(Behaviour& owner, SceneObject& transform, Vector3 target, float time, Axis axis,
             Action onEnd, SettingsRef settings) {
    return Run(owner,
               ScaleTo(transform, target, time, axis, std::move(onEnd), std::move(settings)));
}

ChainItem ScaleTo(Behaviour& owner, bool chainHead, Vector3 target, float time, Axis axis,
                  Action onEnd, SettingsRef settings) {
    return ScaleTo(owner, chainHead, owner.object(), target, time, axis, std::move(onEnd),
                   std::move(settings));
}

ChainItem ScaleTo(Behaviour& owner, bool chainHead, SceneObject& transform, Vector3 target,
                  float time, Axis axis, Action onEnd, SettingsRef settings) {
    return Chain(owner, chainHead,
                 ScaleTo(transform, target, time, axis, std::move(onEnd), std::move(settings)));
}

Item RotateTo(Behaviour& owner, float time, Vector3 target, Axis axis, int space, Action onEnd,
              SettingsRef settings) {
    return RotateTo(owner, time, owner.object(), target, axis, space, std::move(onEnd),
                    std::move(settings));
}

// The absolute form, on which the owner forms of Rotate also end up after adding their value.
Item RotateTo(Behaviour& owner, float time, SceneObject& transform, Vector3 target, Axis axis,
              int space, Action onEnd, SettingsRef settings) {
    return Run(owner,
               Rotate(transform, target, time, axis, space, std::move(onEnd), std::move(settings)));
}

ChainItem RotateTo(Behaviour& owner, bool chainHead, float time, Vector3 target, Axis axis,
                   int space, Action onEnd, SettingsRef settings) {
    return RotateTo(owner, chainHead, time, owner.object(), target, axis, space, std::move(onEnd),
                    std::move(settings));
}

ChainItem RotateTo(Behaviour& owner, bool chainHead, float time, SceneObject& transform,
                   Vector3 target, Axis axis, int space, Action onEnd, SettingsRef settings) {
    return Chain(
        owner, chainHead,
        Rotate(transform, target, time, axis, space, std::move(onEnd), std::move(settings)));
}

Item Rotate(Behaviour& owner, float time, Vector3 value, Axis axis, int space, Action onEnd,
            SettingsRef settings) {
    return Rotate(owner, time, owner.object(), value, axis, space, std::move(onEnd),
                  std::move(settings));
}

// Only packs the numbers into a vector; the start angles are added once, in the form that takes a
// transform and a vector.
Item Rotate(Behaviour& owner, float time, float x, float y, float z, Axis axis, int space,
            Action onEnd, SettingsRef settings) {
    return Rotate(owner, time, owner.object(), Vector3(x, y, z), axis, space, std::move(onEnd),
                  std::move(settings));
}

Item Rotate(Behaviour& owner, float time, SceneObject& transform, Vector3 value, Axis axis,
            int space, Action onEnd, SettingsRef settings) {
    // The sum is not wrapped: 350 plus 20 gives a target of 370, not 10, so the angle climbs
    // through 360 instead of running back down. The builder reads the start angles again, and
    // nothing changes them in between.
    Vector3 target = ReadAngles(transform, space) + value;
    return RotateTo(owner, time, transform, target, axis, space, std::move(onEnd),
                    std::move(settings));
}

Item Rotate(Behaviour& owner, float time, SceneObject& transform, float x, float y, float z,
            Axis axis, int space, Action onEnd, SettingsRef settings) {
    return Rotate(owner, time, transform, Vector3(x, y, z), axis, space, std::move(onEnd),
                  std::move(settings));
}

ChainItem Rotate(Behaviour& owner, bool chainHead, float time, Vector3 value, Axis axis, int space,
                 Action onEnd, SettingsRef settings) {
    return Rotate(owner, chainHead, time, owner.object(), value, axis, space, std::move(onEnd),
                  std::move(settings));
}

ChainItem Rotate(Behaviour& owner, bool chainHead, float time, float x, float y, float z, Axis axis,
                 int space, Action onEnd, SettingsRef settings) {
    return Rotate(owner, chainHead, time, owner.object(), Vector3(x, y, z), axis, space,
                  std::move(onEnd), std::move(settings));
}

ChainItem Rotate(Behaviour& owner, bool chainHead, float time, SceneObject& transform,
                 Vector3 value, Axis axis, int space, Action onEnd, SettingsRef settings) {
    // As with chained moves, the angles are read while the link is being built, so a turn made by
    // an earlier link after that does not shift this target.
    Vector3 target = ReadAngles(transform, space) + value;
    return RotateTo(owner, chainHead, time, transform, target, axis, space, std::move(onEnd),
                    std::move(settings));
}

ChainItem Rotate(Behaviour& owner, bool chainHead, float time, SceneObject& transform, float x,
                 float y, float z, Axis axis, int space, Action onEnd, SettingsRef settings) {
    return Rotate(owner, chainHead, time, transform, Vector3(x, y, z), axis, space,
                  std::move(onEnd), std::move(settings));
}

} // namespace CoroutineTemplate
