/*
 * Turns pointer events into clicks and keeps the graphic's tint in step with the button's state. A
 * click needs the button to be interactable both at the press and at the click. The tint is worked
 * out anew in each late update, so flag and group changes need no notification.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(object());
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().GetBehaviour<Graphic>();
}

void Button::OnPointerDown(PointerEventData&) {
    armed_ = IsInteractable();
    pressed_ = armed_;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    const bool click = armed_ && IsInteractable();
    // Cleared before the listeners run, so another click needs a new press.
    armed_ = false;
    if (click) onClick.Invoke();
}

void Button::OnLateUpdate() {
    if (Graphic* g = Target())
        g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
}
