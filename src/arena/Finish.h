// A multiplier label of the finish area: shows "x" and its number. Only a
// label: no score or coin reads the multiplier.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"

class Finish : public Behaviour {
public:
    Ref<TextLabel> multiplierText; // shows the multiplier
    int multiplier = 0;            // the number shown

    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;
};
