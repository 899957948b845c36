// The pop of a gate's label when an arrow crosses the gate: the label ("x3",
// "FIRE") jumps to `popScale` times its size in the gold of a reward and
// settles back over `popTime`. A pop runs to its end: arrows crossing meanwhile
// (a volley enters over a few frames) do not start it again. Sits on the
// gate's volume, beside the collider; the label is the one the gate names.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/SceneObject.h"

#include <cstdint>

class GatePop : public Behaviour {
public:
    float popScale = 1.6f;                      // designer-set: the label's size at the pop
    float popTime = 0.35f;                      // designer-set: seconds back to its own size
    Color popColor = Color::FromHex("#FFE14D"); // designer-set: the label's colour at the pop

    void fields(FieldVisitor& v) override;

    // Pops the label now unless a pop is running.
    void Pop();
    bool popping() const { return left_ > 0; }

protected:
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Apply(float k); // k: 1 at the pop, 0 at rest
    Ref<SceneObject> label_;
    Vector3 restScale_;
    Color restColor_;
    float left_ = 0;        // seconds of the running pop
    int64_t popFrame_ = -1; // the frame it started in
};
