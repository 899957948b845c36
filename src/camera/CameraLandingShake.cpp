#include "camera/CameraLandingShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

void CameraLandingShake::fields(FieldVisitor& v) {
    v("shakeTime", shakeTime);
    v("shakeRange", shakeRange);
}

void CameraLandingShake::OnEnable() {
    camTrans = object();
    originalPosition = camTrans->localPosition();
    shaking_ = true;
    shake_ = StartRoutine(Shake());
}

// Disabled from outside in mid-shake (or its object deactivated): the object
// goes back to where it was instead of staying off-centre.
void CameraLandingShake::OnDisable() {
    if (!shaking_) return;
    shaking_ = false;
    StopRoutine(shake_);
    if (camTrans) camTrans->SetLocalPosition(originalPosition);
}

Routine CameraLandingShake::Shake() {
    float elapsed = 0;
    while (elapsed < shakeTime) {
        Vector3 r = Random::insideUnitSphere();
        camTrans->SetLocalPosition(originalPosition +
                                   Vector3(shakeRange * r.x, shakeRange * r.y, 0));
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    shaking_ = false;
    camTrans->SetLocalPosition(originalPosition);
    SetEnabled(false);
}
