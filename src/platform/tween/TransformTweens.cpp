/*
 * Moves, scales, turns and hops scene objects through drivers that a tween core calls. GoTo calls
 * Begin once, when the tween really starts, to read the start value and work out the change, then
 * Apply with the eased progress. Each driver returns false once its object is gone, which ends the
 * tween without its completion callback. The creation functions pick a driver, and StartOn starts
 * it with the object as target.
 */
#include "platform/tween/TweenCore.h"

#include "platform/core/SceneObject.h"

#include <cmath>

using tween_detail::Driver;

namespace {

// With no world running, Start returns an empty handle, on which SetTarget does nothing.
Tween StartOn(SceneObject& object, std::unique_ptr<Driver> driver, float duration) {
    return tween_detail::Start(tween_detail::MakeTween(std::move(driver), duration))
        .SetTarget(object);
}

// A 3-vector of the object, from its start to an end value.
class VectorDriver : public Driver {
public:
    enum class What { Position, LocalPosition, LocalScale };
    VectorDriver(SceneObject& o, What what, Vector3 end) : object_(o), what_(what), end_(end) {}

    bool Begin(bool relative) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        start_ = what_ == What::Position        ? o->position()
                 : what_ == What::LocalPosition ? o->localPosition()
                                                : o->localScale();
        // When relative, end_ already is the change. Otherwise, from 2 to 5 the change is 3, and
        // Apply at 0.5 sets 3.5.
        change_ = relative ? end_ : end_ - start_;
        return true;
    }
    bool Apply(float p) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        // p may pass 1: Incremental loops add the loop number, so with a linear ease p is 1.5
        // halfway through the second loop and the value goes on past the end.
        Vector3 v = start_ + change_ * p;
        if (what_ == What::Position)
            o->SetPosition(v);
        else if (what_ == What::LocalPosition)
            o->SetLocalPosition(v);
        else
            o->SetLocalScale(v);
        return true;
    }

private:
    Ref<SceneObject> object_;
    What what_;
    Vector3 end_, start_, change_;
};

// Along the straight line in world space, plus parabolic hops above it.
class JumpDriver : public Driver {
public:
    JumpDriver(SceneObject& o, Vector3 end, float power, int jumps)
        : object_(o), end_(end), power_(power), jumps_(jumps < 1 ? 1 : jumps) {}

    bool Begin(bool relative) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        start_ = o->position();
        change_ = relative ? end_ : end_ - start_;
        return true;
    }
    bool Apply(float p) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        // h is the progress within one hop, and 4h(1-h) is 0 at both ends and 1 in the middle.
        // With two jumps, p = 0.25 gives hops 0.5 and h 0.5, the full power_ above the line; at p
        // = 1 hops is 2 and h is 0, so the object lands on it.
        float hops = p * static_cast<float>(jumps_);
        float h = hops - std::floor(hops);
        o->SetPosition(start_ + change_ * p + Vector3::up() * (4.0f * power_ * h * (1.0f - h)));
        return true;
    }

private:
    Ref<SceneObject> object_;
    Vector3 end_, start_, change_;
    float power_;
    int jumps_;
};

// Rotation of the object, world or local, along one of the rotate modes.
class RotateDriver : public Driver {
public:
    RotateDriver(SceneObject& o, Vector3 euler, RotateMode mode, bool local)
        : object_(o), euler_(euler), mode_(mode), local_(local) {}

    bool Begin(bool relative) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        startRot_ = local_ ? o->localRotation() : o->rotation();
        startEuler_ = startRot_.eulerAngles();
        // Relative adds angle by angle: from 30 about one axis, 90 more ends at 120.
        Vector3 endEuler = relative ? startEuler_ + euler_ : euler_;
        endRot_ = Quaternion::Euler(endEuler);
        changeEuler_ = endEuler - startEuler_;
        return true;
    }
    bool Apply(float p) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        Quaternion q;
        // Fast blends the two rotations, so whole turns in the angles are lost. FastBeyond360
        // blends the angles: 0 to 720 makes two turns, and p = 0.25 stands at 180. The last mode
        // turns by euler_ from the start rotation, so the relative flag makes no difference to it.
        if (mode_ == RotateMode::Fast)
            q = Quaternion::SlerpUnclamped(startRot_, endRot_, p);
        else if (mode_ == RotateMode::FastBeyond360)
            q = Quaternion::Euler(startEuler_ + changeEuler_ * p);
        else
            q = startRot_ * Quaternion::Euler(euler_ * p);
        if (local_)
            o->SetLocalRotation(q);
        else
            o->SetRotation(q);
        return true;
    }

private:
    Ref<SceneObject> object_;
    Vector3 euler_;
    RotateMode mode_;
    bool local_;
    Quaternion startRot_, endRot_;
    Vector3 startEuler_, changeEuler_;
};

// Adds its share of a turn each frame to whatever rotation the object has,
// so that several of these (and other changes) combine.
class BlendableRotateDriver : public Driver {
public:
    BlendableRotateDriver(SceneObject& o, Vector3 by, bool localAxes)
        : object_(o), by_(by), localAxes_(localAxes) {}

    bool Begin(bool) override {
        applied_ = 0;
        return object_.get() != nullptr;
    }
    bool Apply(float p) override {
        SceneObject* o = object_.get();
        if (!o) return false;
        // Only the part since the last call is turned: for 90 degrees, going from 0.25 to 0.5 adds
        // 22.5. When p falls, as on a yoyo's way back, the step is negative and undoes the turn.
        Quaternion step = Quaternion::Euler(by_ * (p - applied_));
        applied_ = p;
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        if (localAxes_)
            o->SetLocalRotation(o->localRotation() * step);
        else
            o->SetRotation(step * o->rotation());
        return true;
    }
    // Makes GoTo add the finished loops to p, so a second Restart loop begins at 1; beginning at 0
    // would turn the object back.
    bool Accumulates() const override { return true; }

private:
    Ref<SceneObject> object_;
    Vector3 by_;
    bool localAxes_;
    float applied_ = 0;
};

} // namespace

namespace Tweens {

Tween Move(SceneObject& object, Vector3 endWorld, float duration) {
    return StartOn(object,
                   std::make_unique<VectorDriver>(object, VectorDriver::What::Position, endWorld),
                   duration);
}

Tween MoveLocal(SceneObject& object, Vector3 endLocal, float duration) {
    return StartOn(
        object, std::make_unique<VectorDriver>(object, VectorDriver::What::LocalPosition, endLocal),
        duration);
}

Tween Jump(SceneObject& object, Vector3 endWorld, float jumpPower, int numJumps, float duration) {
    return StartOn(object, std::make_unique<JumpDriver>(object, endWorld, jumpPower, numJumps),
                   duration);
}

Tween Rotate(SceneObject& object, Vector3 euler, float duration, RotateMode mode) {
    return StartOn(object, std::make_unique<RotateDriver>(object, euler, mode, false), duration);
}

Tween RotateLocal(SceneObject& object, Vector3 euler, float duration, RotateMode mode) {
    return StartOn(object, std::make_unique<RotateDriver>(object, euler, mode, true), duration);
}

// Fast and FastBeyond360 act alike here: both turn about the world axes.
Tween BlendableRotateBy(SceneObject& object, Vector3 byEuler, float duration, RotateMode mode) {
    return StartOn(
        object,
        std::make_unique<BlendableRotateDriver>(object, byEuler, mode == RotateMode::LocalAxisAdd),
        duration);
}

Tween Scale(SceneObject& object, Vector3 endLocalScale, float duration) {
    return StartOn(
        object,
        std::make_unique<VectorDriver>(object, VectorDriver::What::LocalScale, endLocalScale),
        duration);
}

Tween Scale(SceneObject& object, float endLocalScale, float duration) {
    return Scale(object, Vector3(endLocalScale, endLocalScale, endLocalScale), duration);
}

} // namespace Tweens
