#include "archery/GatePop.h"

#include "archery/ArrowGate.h"
#include "archery/ObjectTags.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

#include <algorithm>

void GatePop::fields(FieldVisitor& v) {
    v("popScale", popScale);
    v("popTime", popTime);
    v("popColor", popColor);
}

void GatePop::OnTriggerEnter(Collider& other) {
    if (ObjectTags::IsArrow(other.object().tag)) Pop();
}

void GatePop::Pop() {
    if (popping()) return;
    const ArrowGate* gate = ArrowGate::Of(object());
    TextLabel* label = gate ? gate->LabelText() : nullptr;
    if (!label) return;
    label_ = &label->object();
    restScale_ = label_->localScale();
    restColor_ = label->color;
    left_ = popTime;
    popFrame_ = Time::frameCount();
    Apply(1);
}

void GatePop::OnUpdate() {
    // Crossings come in the fixed steps before this frame's update: the pop
    // shows whole in its own frame and settles from the next one on.
    if (!popping() || popFrame_ == Time::frameCount()) return;
    left_ -= Time::deltaTime();
    if (left_ < 1e-4f) left_ = 0; // the frame that ends it, whatever the rounding of the steps
    Apply(popTime > 0 ? left_ / popTime : 0);
}

void GatePop::Apply(float k) {
    SceneObject* o = label_.get();
    if (!o) {
        left_ = 0;
        return;
    }
    // Out of the pop fast, then easing into rest: k^2 of the way still to go.
    const float e = k * k;
    o->SetLocalScale(restScale_ * (1 + (popScale - 1) * e));
    if (TextLabel* label = o->GetBehaviour<TextLabel>())
        label->color = e >= 1   ? popColor
                       : e <= 0 ? restColor_
                                : Color::Lerp(restColor_, popColor, e);
}
