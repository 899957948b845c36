// The brain on the rendering camera (the object with the Camera): each frame,
// in its late step, it updates the live virtual cameras of the world and places
// its object at the pose of the one of highest priority (the most recently
// enabled wins ties), setting the Camera's field of view from that lens. When
// the winner changes it blends position, rotation and field of view over
// `blendTime` seconds with an ease in and out; 0 cuts. A change in mid-blend
// blends on from where the camera is. Without any live virtual camera the
// camera is left where it is; when the one shown last has been destroyed, the
// next one is cut to.
//
// Its late step runs after every other behaviour's (execution order 1000), so
// targets moved in late steps are seen the same frame.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/vcam/VirtualCamera.h"

class CameraBrain : public Behaviour {
public:
    static constexpr int executionOrder = 1000;

    float blendTime = 2; // seconds; designer-set

    void fields(FieldVisitor& v) override;

    // The virtual camera shown (or blended to), or none.
    Ref<VirtualCamera> ActiveVirtualCamera() const { return active_; }
    bool IsBlending() const { return blending_; }
    // The pose given to the camera in the last late step.
    const CameraState& Output() const { return output_; }

protected:
    void OnLateUpdate() override;

private:
    void Switch(VirtualCamera* next);

    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_; // the outgoing camera while it stays live
    CameraState fromState_;
    CameraState output_;
    float blendElapsed_ = 0;
    bool blending_ = false;
    bool shownAny_ = false;
};
