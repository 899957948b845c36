#include "camera/CameraConstantWidth.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

void CameraConstantWidth::fields(FieldVisitor& v) {
    v("defaultResolution", defaultResolution);
    v("widthOrHeight", widthOrHeight);
}

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    float hFovInRads = hFovInDeg * Mathf::PI / 180;
    float vFovInRads = 2 * std::atan(std::tan(hFovInRads / 2) / aspectRatio);
    return vFovInRads * 180 / Mathf::PI;
}

void CameraConstantWidth::OnCreate() {
    cam = object().GetBehaviour<Camera>();
    if (!cam)
        Log::Error("CameraConstantWidth on '" + object().name + "': no Camera on the object", this);
}

void CameraConstantWidth::OnStart() {
    if (!cam) return;
    if (!(defaultResolution.x > 0 && defaultResolution.y > 0)) {
        Log::Error("CameraConstantWidth on '" + object().name +
                       "': defaultResolution must be positive; using 720 x 1280",
                   this);
        defaultResolution = {720, 1280};
    }
    initialSize = cam->orthographicSize;
    initialFov = cam->fieldOfView;
    targetAspect = defaultResolution.x / defaultResolution.y;
    horizontalFov = CalcVerticalFov(initialFov, 1 / targetAspect);
    started_ = true;
}

void CameraConstantWidth::OnLateUpdate() {
    Camera* c = cam.get();
    if (!c || !started_) return;
    float blend = Mathf::Clamp01(widthOrHeight);
    // A screen wider than the reference (a tablet) keeps the designed height and
    // shows more at the sides: keeping its width there would cut off the top and
    // bottom of the view, where the far targets and the bow are.
    if (c->orthographic) {
        float constantWidthSize = std::max(initialSize * (targetAspect / c->aspect()), initialSize);
        c->orthographicSize = Mathf::Lerp(constantWidthSize, initialSize, blend);
    } else {
        float constantWidthFov = std::max(CalcVerticalFov(horizontalFov, c->aspect()), initialFov);
        c->fieldOfView = Mathf::Lerp(constantWidthFov, initialFov, blend);
    }
}
