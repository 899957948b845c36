/*
 * Sets the profile and gains of one camera's noise stage, which the landing and flight shakes
 * share, so starting one replaces the other's settings. ShakeCamera also records the intensity and
 * duration from which OnUpdate recomputes the amplitude each frame until the timer runs out.
 */
#include "camera/CamRigShake.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

void CamRigShake::fields(FieldVisitor& v) {
    v("LandingShakeProfile", landingShakeProfilePath);
    v("FlyingShakeProfile", flyingShakeProfilePath);
}

void CamRigShake::OnCreate() {
    instance_.Register(*this);
    cmVirtualCamera = object().GetBehaviour<VirtualCamera>();
    if (!cmVirtualCamera)
        Log::Error("CamRigShake on '" + object().name + "': no VirtualCamera on the object", this);
    // A profile already set by code is kept; the path only fills an empty one.
    if (!LandingShakeProfile) LandingShakeProfile = Load(landingShakeProfilePath);
    if (!FlyingShakeProfile) FlyingShakeProfile = Load(flyingShakeProfilePath);
}

std::shared_ptr<const NoiseProfile> CamRigShake::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    LoadError error;
    auto profile = LoadNoiseProfile(path, world().assetsDir(), error);
    if (!profile) Log::Error("CamRigShake on '" + object().name + "': " + error.ToString(), this);
    return profile;
}

void CamRigShake::ShakeCamera(float intensity, float time) {
    if (VirtualCamera* cam = cmVirtualCamera.get()) {
        cam->noise.profile = LandingShakeProfile;
        cam->noise.amplitudeGain = intensity;
        cam->noise.frequencyGain = 5;
    }
    shakeTimer = time;
    shakeTimeTotal = time;
    startingIntensity = intensity;
}

void CamRigShake::FlyShake() {
    if (VirtualCamera* cam = cmVirtualCamera.get()) {
        cam->noise.profile = FlyingShakeProfile;
        cam->noise.amplitudeGain = 1;
        cam->noise.frequencyGain = 1;
    }
}

void CamRigShake::StopShaking() {
    if (VirtualCamera* cam = cmVirtualCamera.get()) {
        cam->noise.amplitudeGain = 0;
        cam->noise.frequencyGain = 0;
    }
}

void CamRigShake::OnUpdate() {
    // A time of 0 or less leaves here, so the division below never sees a zero total.
    if (shakeTimer <= 0) return;
    shakeTimer -= Time::deltaTime();
    // With intensity 2 and time 0.5, 0.3 s left gives 1 - 0.6 = 0.4 and an amplitude of 1.2. The
    // last step can take the timer below 0; the clamp then ends the fade at exactly 0.
    if (VirtualCamera* cam = cmVirtualCamera.get())
        cam->noise.amplitudeGain =
            Mathf::Lerp(startingIntensity, 0, Mathf::Clamp01(1 - shakeTimer / shakeTimeTotal));
}
