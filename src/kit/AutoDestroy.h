// Destroys its object `sec` seconds after each time it is enabled.
#pragma once

#include "platform/core/Behaviour.h"

class AutoDestroy : public Behaviour {
public:
    float sec = 1; // delay in seconds

    void fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
};
