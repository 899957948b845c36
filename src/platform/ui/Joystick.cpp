/*
 * Turns a press and drag into a direction vector of length at most 1. A press moves the background
 * under the finger and fixes the centre; Follow then measures each finger position against that
 * centre, and the release clears the direction again. The centre is kept in screen pixels while
 * rectangles store canvas units, so offsets are divided by the scale factor before they are
 * written.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

void FloatingJoystick::OnStart() {
    if (hideWhenIdle && background) background->object().SetActive(false);
}

float FloatingJoystick::RadiusPixels() const {
    RectTransform* bg = background.get();
    if (!bg) return 0;
    const UiRect r = bg->screenRect();
    return std::min(r.width, r.height) / 2 * handleRange;
}

void FloatingJoystick::OnPointerDown(PointerEventData& data) {
    touched_ = true;
    centre_ = data.position;
    if (RectTransform* bg = background.get()) {
        // Centre the background on the finger, in the area's own units.
        RectTransform* area = object().GetBehaviour<RectTransform>();
        const UiRect a = area ? area->screenRect() : bg->parentRect();
        const float scale = bg->scaleFactor();
        bg->anchorMin = bg->anchorMax = {0, 0};
        bg->pivot = {0.5f, 0.5f};
        // With both anchors at the lower-left corner this is the distance from there: at scale 2,
        // a finger 300 pixels right of the area's edge gives 150.
        bg->anchoredPosition = (data.position - a.min()) / scale;
        bg->object().SetActive(true);
    }
    Follow(data.position);
}

void FloatingJoystick::OnDrag(PointerEventData& data) {
    if (touched_) Follow(data.position);
}

void FloatingJoystick::OnPointerUp(PointerEventData&) {
    touched_ = false;
    direction_ = {0, 0};
    if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
    if (hideWhenIdle && background) background->object().SetActive(false);
}

void FloatingJoystick::Follow(Vector2 screen) {
    const float radius = RadiusPixels();
    // A zero radius, as without a background, reads as no deflection instead of dividing by zero.
    Vector2 d = radius > 0 ? (screen - centre_) / radius : Vector2(0, 0);
    const float length = d.magnitude();
    if (length > 1) d = d / length;
    // The dead zone tests the unclamped length. With radius 100, a 150-pixel drag has length 1.5
    // and gives a unit vector; with deadZone 0.2, a 10-pixel drag gives zero.
    direction_ = length < deadZone ? Vector2(0, 0) : d;
    if (RectTransform* h = handle.get()) {
        const float scale = h->scaleFactor();
        h->anchoredPosition = direction_ * (radius / scale);
    }
}

void FloatingJoystick::fields(FieldVisitor& v) {
    v("background", background);
    v("handle", handle);
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("hideWhenIdle", hideWhenIdle);
}
