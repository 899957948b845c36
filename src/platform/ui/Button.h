// A button: clicks when pressed and released over it while interactable,
// and tints its graphic for the normal, pressed and disabled states.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // none: the graphic on the button's object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> onClick;

    // The own flag, and no group above it forbids interaction.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void fields(FieldVisitor& v) override;

protected:
    void OnLateUpdate() override;

private:
    Graphic* Target() const;
    bool pressed_ = false;
    bool armed_ = false; // the press began while interactable
};
