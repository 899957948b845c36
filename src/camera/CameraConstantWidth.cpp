#include "camera/CameraConstantWidth.h"
#include "platform/core/PortableMath.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>

void CameraConstantWidth::fields(FieldVisitor& v) {
    v("defaultResolution", defaultResolution);
    v("widthOrHeight", widthOrHeight);
}

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    float hFovInRads = hFovInDeg * Mathf::PI / 180;
    float vFovInRads = 2 * PortableMath::Atan(PortableMath::Tan(hFovInRads / 2) / aspectRatio);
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
    const UiScreen screen = UiScreenOf(world());
    const SafeFraming f = FrameSafeArea(float(screen.height), screen.safeTop, screen.safeBottom);
    // The designed view fills the part of the screen the notch and the home
    // bar leave; the strips they cover show more of the same view beyond it.
    const float aspect = c->aspect() / f.heightShare;
    float blend = Mathf::Clamp01(widthOrHeight);
    // A screen wider than the reference (a tablet) keeps the designed height and
    // shows more at the sides: keeping its width there would cut off the top and
    // bottom of the view, where the far targets and the bow are.
    if (c->orthographic) {
        float constantWidthSize = std::max(initialSize * (targetAspect / aspect), initialSize);
        c->orthographicSize = Mathf::Lerp(constantWidthSize, initialSize, blend) / f.heightShare;
    } else {
        float constantWidthFov = std::max(CalcVerticalFov(horizontalFov, aspect), initialFov);
        float safeFov = Mathf::Lerp(constantWidthFov, initialFov, blend);
        c->fieldOfView =
            2 *
            PortableMath::Atan(PortableMath::Tan(safeFov * 0.5f * Mathf::Deg2Rad) / f.heightShare) *
            Mathf::Rad2Deg;
    }
    c->lensShift = {0, f.lensShiftY};
}

CameraConstantWidth::SafeFraming CameraConstantWidth::FrameSafeArea(float height, float top,
                                                                    float bottom) {
    if (!(height > 0)) return {};
    const float t = std::clamp(top, 0.0f, height), b = std::clamp(bottom, 0.0f, height - t);
    const float share = std::max(0.1f, (height - t - b) / height);
    return {share, (b - t) / (2 * height)};
}
