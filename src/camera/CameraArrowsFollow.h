// The arrow camera: a virtual camera kept at priority 0 that takes over at
// priority 12 to follow the last arrow shot at a finish crowd, and gives way
// again when that arrow hits an obstacle. `isCameraMoving` stays set once it
// has been switched on, for the rest of the level.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/WorldInstance.h"
#include "platform/vcam/VirtualCamera.h"

class CameraArrowsFollow : public Behaviour {
public:
    static inline WorldInstance<CameraArrowsFollow> instance;

    bool isCameraMoving = false;
    Ref<VirtualCamera> cmVirtCam; // the virtual camera on the same object

    // Follows and looks at `arrow` with priority 12; the arrow's trail is cut
    // to kFollowedTrailTime so that it ends ahead of the camera.
    void EnableArrowFollowCamera(Ref<SceneObject> arrow);
    static constexpr float kFollowedTrailTime = 0.1f;
    // Clears both targets and drops back to priority 0.
    void DisableArrowFollowCamera();

protected:
    void OnCreate() override;

private:
    VirtualCamera* VirtCam();
};
