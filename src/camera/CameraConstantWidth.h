// Keeps the width of the view as designed for `defaultResolution` on screens as
// wide or narrower (taller phones), by setting the camera's vertical field of
// view (perspective) or orthographic size each frame from the current aspect
// ratio; wider screens keep the designed height instead and see more at the
// sides. `widthOrHeight` blends toward keeping the height (1: the camera stays as set).
//
// The designed view is fitted to the UI's safe area, not the whole screen: with
// a notch and a home bar it is centred between them (through the camera's lens
// shift) and the strips they cover show a little more of the same view.
//
// The values set up on the first frame are the design; it runs in the late step
// after the CameraBrain, so it has the last word on the field of view.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"
#include "platform/vcam/CameraBrain.h"

class CameraConstantWidth : public Behaviour {
public:
    static constexpr int executionOrder = CameraBrain::executionOrder + 1;

    Vector2 defaultResolution{720, 1280}; // designer-set
    float widthOrHeight = 0;              // 0 keeps the width, 1 the height; designer-set

    void fields(FieldVisitor& v) override;

    // The vertical field of view (degrees) that shows `hFovInDeg` horizontally at `aspectRatio`.
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    // The safe area's share of a screen `height` pixels tall whose top and
    // bottom `top` and `bottom` pixels are covered, and the camera's vertical
    // lens shift that centres the view on it.
    struct SafeFraming {
        float heightShare = 1;
        float lensShiftY = 0;
    };
    static SafeFraming FrameSafeArea(float height, float top, float bottom);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    Ref<Camera> cam;
    float initialSize = 0;
    float targetAspect = 0;
    float initialFov = 0;
    float horizontalFov = 120;
    bool started_ = false;
};
