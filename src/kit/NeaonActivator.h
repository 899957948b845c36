// Shows or hides a glow object (the rings of the multiplier gates light up this way).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class NeaonActivator : public Behaviour {
public:
    Ref<SceneObject> _neonObject; // the glow

    void fields(FieldVisitor& v) override;
    // Switch the glow on / off; nothing happens when it is not set or gone.
    void Activate();
    void Deactivate();
};
