// A multiplier gate: every arrow passing through comes out as `multiplier`
// arrows of its kind, scattered around it, once per gate and volley.
#pragma once

#include "archery/CloningGate.h"
#include "platform/render/Render.h"

class MultiplyArrow : public CloningGate {
public:
    static constexpr float kScatter = 3; // clones start within this many units in world x and y

    int multiplier = 0;            // the factor N
    Ref<TextLabel> multiplierText; // "x" followed by N
    Ref<SceneObject> glow;         // the gate's own particle glow

    void fields(FieldVisitor& v) override;

    GateEffect Effect() const override { return {.arrows = multiplier, .scatter = kScatter}; }
    std::string Label() const override { return "x" + std::to_string(multiplier); }
    TextLabel* LabelText() const override { return multiplierText.get(); }

    // Switches the gate's glow off.
    void turnOffGlow();
    // A burst at the gate, then the gate is destroyed (for level scripts).
    void DestroyMultiplier();

protected:
    void OnStart() override;
    void OnEnable() override;
};
