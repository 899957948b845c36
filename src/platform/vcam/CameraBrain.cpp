#include "platform/vcam/CameraBrain.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/render/Render.h"

namespace {

float EaseInOut(float t) {
    // The last blend step usually passes 1, and the clamp stops it from overshooting. A t of 0.25
    // gives 0.0625 * 2.5 = 0.15625.
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

} // namespace

void CameraBrain::fields(FieldVisitor& v) {
    v("blendTime", blendTime);
}

void CameraBrain::OnLateUpdate() {
    float dt = Time::deltaTime();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCamera::LiveIn(world())) {
        c->UpdateState(dt);
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enableSerial() > best->enableSerial()))
            best = c;
    }
    if (!best) return;
    if (active_.get() != best) Switch(best);

    if (blending_) {
        // A live outgoing camera keeps moving during the blend; once it is gone or disabled, its
        // last pose stays in fromState_.
        if (VirtualCamera* from = from_.get(); from && from->IsLive()) fromState_ = from->State();
        blendElapsed_ += dt;
        float t = blendElapsed_ / blendTime;
        output_ = CameraState::Lerp(fromState_, best->State(), EaseInOut(t));
        if (t >= 1) blending_ = false;
    } else {
        output_ = best->State();
    }
    object().SetPositionAndRotation(output_.position, output_.rotation);
    if (Camera* cam = object().GetBehaviour<Camera>()) cam->fieldOfView = output_.fieldOfView;
}

void CameraBrain::Switch(VirtualCamera* next) {
    // A camera shown last that no longer exists (its level was unloaded) leaves
    // no view to blend from: the next one is cut to, so a new level opens on its
    // own view and not on a pass through it from where the old level ended.
    if (shownAny_ && blendTime > 0 && active_) {
        // Mid-blend, the outgoing pose is the blended one; it is frozen from here on.
        from_ = blending_ ? nullptr : active_;
        fromState_ = output_;
        blendElapsed_ = 0;
        blending_ = true;
    } else {
        from_ = nullptr;
        blending_ = false;
    }
    active_ = next;
    shownAny_ = true;
}
