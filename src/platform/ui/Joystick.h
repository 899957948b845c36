// A floating on-screen joystick: its object's rectangle is the area that
// takes the finger; the background appears where the finger lands and the
// handle follows the finger, held within the background's radius.
#pragma once

#include "platform/ui/RectTransform.h"

class FloatingJoystick : public Behaviour,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IDragHandler {
public:
    Ref<RectTransform> background; // a child of the area
    Ref<RectTransform> handle;     // a child of the background
    float handleRange = 1;         // in background radii
    float deadZone = 0;            // shorter deflections read as zero
    bool hideWhenIdle = true;

    // Length at most 1; x right, y up; zero while not touched.
    Vector2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    bool isTouched() const { return touched_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;

private:
    void Follow(Vector2 screen);
    float RadiusPixels() const;
    Vector2 centre_;
    Vector2 direction_;
    bool touched_ = false;
};
