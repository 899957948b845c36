// Drives the noise stage of the virtual camera on its object: a timed landing
// shake whose amplitude fades linearly to 0, a steady flight shake, and silence.
// The two profiles are designer-set as paths of noise profile files (under
// assets) and loaded on creation; code may also set the loaded profiles directly.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/WorldInstance.h"
#include "platform/vcam/VirtualCamera.h"

#include <memory>
#include <string>

class CamRigShake : public Behaviour {
public:
    // The live rig shake, or none.
    static Ref<CamRigShake> instance() { return instance_; }

    std::string landingShakeProfilePath = "noise/landing.json"; // file field "LandingShakeProfile"
    std::string flyingShakeProfilePath = "noise/flying.json";   // file field "FlyingShakeProfile"
    std::shared_ptr<const NoiseProfile> LandingShakeProfile;
    std::shared_ptr<const NoiseProfile> FlyingShakeProfile;

    void fields(FieldVisitor& v) override;

    // Landing profile at amplitude `intensity`, frequency gain 5, fading out over
    // `time` seconds; a time of 0 (or less) never fades.
    void ShakeCamera(float intensity, float time);
    // Flight profile at gains 1, with no timer of its own.
    void FlyShake();
    // Both gains to 0.
    void StopShaking();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::shared_ptr<const NoiseProfile> Load(const std::string& path);

    static inline WorldInstance<CamRigShake> instance_;
    Ref<VirtualCamera> cmVirtualCamera;
    float shakeTimer = 0;
    float shakeTimeTotal = 0;
    float startingIntensity = 0;
};
