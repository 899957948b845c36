// Virtual cameras: candidate placements of the rendering camera. Each one
// computes a pose (position, rotation, vertical field of view) every frame; the
// CameraBrain on the rendering camera shows the live one of highest priority
// and blends between them when that changes.
//
// Pose, in order:
// - Position: with a follow target, the target's position plus `followOffset`
//   (in the target's rotated axes, or world axes), approached per axis with
//   `positionDamping`; the result is written to the camera's own object. Without
//   one, the object's position as animators or code left it.
// - Rotation: with a look-at target, turned toward the target's position plus
//   `lookAtOffset` (world units) with `aimDamping`, written to the object; without
//   one, the object's rotation.
// - Noise: the profile's offsets times `amplitudeGain`, its time running at
//   `frequencyGain`, added on top (never written to the object).
// Damping is the time in seconds in which about 99% of the gap is closed; 0 is rigid.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/vcam/NoiseProfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CameraState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60;

    // a..b at t: positions and field of view linearly, rotations along the short arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

enum class FollowOffsetSpace { Target, World };
VOLLEY_ENUM(FollowOffsetSpace, {{"Target", 0}, {"World", 1}});

// The noise stage. `profile` is shared and may be swapped at any time (code
// sets it from a loaded profile); `profilePath` (under assets) is read on creation.
struct NoiseStage {
    std::string profilePath;
    std::shared_ptr<const NoiseProfile> profile;
    float amplitudeGain = 1;
    float frequencyGain = 1;

    void fields(FieldVisitor& v);
};

class VirtualCamera : public Behaviour {
public:
    using ListedAs = VirtualCamera; // the brain picks among the world's enabled ones

    int priority = 10;
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    Vector3 followOffset;
    FollowOffsetSpace followOffsetSpace = FollowOffsetSpace::Target;
    Vector3 lookAtOffset;
    Vector3 positionDamping; // seconds per axis of the follow offset's space
    float aimDamping = 0;    // seconds
    float fieldOfView = 60;  // lens, vertical, degrees
    NoiseStage noise;

    void fields(FieldVisitor& v) override;

    // Enabled on an active object.
    bool IsLive() const { return isActiveAndEnabled(); }
    // Grows each time a virtual camera is enabled: the latest wins ties in priority.
    uint64_t enableSerial() const { return enableSerial_; }
    // The pose of the last update.
    const CameraState& State() const { return state_; }
    // Computes this frame's pose; later calls in the same frame do nothing.
    void UpdateState(float deltaTime);

    // The live virtual cameras of `world`, in the order they were enabled.
    static std::vector<VirtualCamera*> LiveIn(const World& world);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Follow(float deltaTime);
    void Aim(float deltaTime);

    CameraState state_;
    double noiseTime_ = 0;
    uint64_t enableSerial_ = 0;
    int64_t updatedFrame_ = -1;
};
