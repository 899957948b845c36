// Jitters its own object for `shakeTime` seconds each time it is enabled: every
// frame the local position is the one it had when enabled plus a random offset
// of at most `shakeRange` in x and y (never in depth). Then it restores that
// position and disables itself, so enabling it again starts a new shake.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class CameraLandingShake : public Behaviour {
public:
    float shakeTime = 0.3f;  // seconds; designer-set
    float shakeRange = 0.1f; // local units; designer-set

    void fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Shake();

    Ref<SceneObject> camTrans;
    Vector3 originalPosition;
    RoutineHandle shake_;
    bool shaking_ = false;
};
