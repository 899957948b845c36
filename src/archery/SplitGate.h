// A split gate: every arrow passing through comes out as two arrows of its
// kind, fanned 8° to either side of its flight (the arrow itself takes the
// left one), once per gate and volley.
#pragma once

#include "archery/CloningGate.h"
#include "platform/render/Render.h"

class SplitGate : public CloningGate {
public:
    static constexpr float kFanDegrees = 8;

    Ref<TextLabel> labelText; // shows "SPLIT"

    void fields(FieldVisitor& v) override {
        CloningGate::fields(v);
        v("labelText", labelText);
    }
    GateEffect Effect() const override { return {.arrows = 2, .fanDegrees = kFanDegrees}; }
    std::string Label() const override { return "SPLIT"; }
    TextLabel* LabelText() const override { return labelText.get(); }

protected:
    void OnStart() override {
        if (TextLabel* label = labelText.get()) label->SetText(Label());
        CloningGate::OnStart();
    }
};
