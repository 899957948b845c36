/*
 * Gives a virtual camera an arrow to follow and look at, raising its priority from 0 to 12, and
 * undoes both afterwards. The methods reach the camera through VirtCam, which looks it up on first
 * use.
 */
#include "camera/CameraArrowsFollow.h"

#include "archery/Arrow.h"

#include "platform/core/Log.h"

void CameraArrowsFollow::OnCreate() {
    instance.Register(*this);
    if (VirtualCamera* cam = VirtCam()) cam->priority = 0;
}

void CameraArrowsFollow::EnableArrowFollowCamera(Ref<SceneObject> arrow) {
    if (VirtualCamera* cam = VirtCam()) {
        cam->follow = arrow;
        cam->lookAt = arrow;
        cam->priority = 12;
    }
    if (SceneObject* o = arrow.get())
        if (Arrow* a = o->GetBehaviour<Arrow>()) a->ShortenTrail(kFollowedTrailTime);
    isCameraMoving = true;
}

void CameraArrowsFollow::DisableArrowFollowCamera() {
    if (VirtualCamera* cam = VirtCam()) {
        cam->follow = nullptr;
        cam->lookAt = nullptr;
        cam->priority = 0;
    }
}

// A failed lookup is not remembered: each later call searches again and logs again, and callers
// must handle null.
VirtualCamera* CameraArrowsFollow::VirtCam() {
    if (!cmVirtCam) {
        cmVirtCam = object().GetBehaviour<VirtualCamera>();
        if (!cmVirtCam)
            Log::Error("CameraArrowsFollow on '" + object().name +
                           "': no VirtualCamera on the object",
                       this);
    }
    return cmVirtCam.get();
}
