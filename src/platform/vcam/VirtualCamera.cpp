/*
 * Computes a virtual camera's pose once per frame: follow moves the object, aim turns it from its
 * new place, and noise is laid over a copy of the result. The object's own transform carries the
 * damped pose from one frame to the next. Noise therefore goes into the stored state alone;
 * written to the object, it would feed into the next frame's damping.
 */
#include "platform/vcam/VirtualCamera.h"
#include "platform/core/PortableMath.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/World.h"

#include <cmath>

namespace {

// Starts at 1, so 0 marks a camera that was never enabled.
uint64_t nextSerial = 1;

// Share of the remaining gap closed this frame: all of it when rigid, ~99% in `damping` s.
float Closing(float damping, float deltaTime) {
    if (damping <= 0) return 1;
    // exp(-4.605) is about 0.01. With damping 1, a step of 0.5 s closes 90% of the gap and a
    // second one leaves 1%, the same as a single step of 1 s, so the frame rate hardly matters.
    return 1 - PortableMath::Exp(-4.605f * deltaTime / damping);
}

} // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

void NoiseStage::fields(FieldVisitor& v) {
    v("profile", profilePath);
    v("amplitudeGain", amplitudeGain);
    v("frequencyGain", frequencyGain);
}

void VirtualCamera::fields(FieldVisitor& v) {
    v("priority", priority);
    v("follow", follow);
    v("lookAt", lookAt);
    v("followOffset", followOffset);
    v("followOffsetSpace", followOffsetSpace);
    v("lookAtOffset", lookAtOffset);
    v("positionDamping", positionDamping);
    v("aimDamping", aimDamping);
    v("fieldOfView", fieldOfView);
    v("noise", noise);
}

std::vector<VirtualCamera*> VirtualCamera::LiveIn(const World& world) {
    return world.components().All<VirtualCamera>();
}

void VirtualCamera::OnCreate() {
    state_ = {object().position(), object().rotation(), fieldOfView};
    // A profile already set by code wins over the path.
    if (noise.profilePath.empty() || noise.profile) return;
    LoadError error;
    noise.profile = LoadNoiseProfile(noise.profilePath, world().assetsDir(), error);
    if (!noise.profile)
        Log::Error("VirtualCamera on '" + object().name + "': " + error.ToString(), this);
}

void VirtualCamera::OnEnable() {
    enableSerial_ = nextSerial++;
}

void VirtualCamera::UpdateState(float deltaTime) {
    int64_t frame = world().clock().frameCount;
    // A second pass in one frame would advance damping and noise time twice.
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;

    Follow(deltaTime);
    // Must come after Follow, since it measures the direction from the position just set.
    Aim(deltaTime);
    Vector3 position = object().position();
    Quaternion rotation = object().rotation();

    // Time is accumulated already scaled, so a change of gain alters the speed without a jump in
    // the noise.
    noiseTime_ += double(deltaTime) * noise.frequencyGain;
    if (noise.profile && noise.amplitudeGain != 0) {
        position += rotation * (noise.profile->SamplePosition(noiseTime_) * noise.amplitudeGain);
        rotation = rotation * Quaternion::Euler(noise.profile->SampleRotation(noiseTime_) *
                                                noise.amplitudeGain);
    }
    state_ = {position, rotation, fieldOfView};
}

void VirtualCamera::Follow(float deltaTime) {
    SceneObject* target = follow.get();
    if (!target) return;
    Quaternion axes = followOffsetSpace == FollowOffsetSpace::Target ? target->rotation()
                                                                     : Quaternion::identity();
    Vector3 desired = target->position() + axes * followOffset;
    Vector3 current = object().position();
    // The gap is turned into the offset's axes so that damping acts along them, then turned back
    // below. Damping (0, 1, 0) snaps x and z and lets y lag.
    Vector3 gap = Quaternion::Inverse(axes) * (desired - current);
    gap.x *= Closing(positionDamping.x, deltaTime);
    gap.y *= Closing(positionDamping.y, deltaTime);
    gap.z *= Closing(positionDamping.z, deltaTime);
    object().SetPosition(current + axes * gap);
}

void VirtualCamera::Aim(float deltaTime) {
    SceneObject* target = lookAt.get();
    if (!target) return;
    Vector3 direction = target->position() + lookAtOffset - object().position();
    // Target and camera practically coincide: there is no direction to look in, so the rotation is
    // kept.
    if (direction.sqrMagnitude() < 1e-10f) return;
    Quaternion desired = Quaternion::LookRotation(direction);
    object().SetRotation(
        Quaternion::Slerp(object().rotation(), desired, Closing(aimDamping, deltaTime)));
}
