// The base of the game's screens and HUD widgets: they set themselves up late,
// when the game controller raises OnInitComplite (one frame after start-up),
// and show or hide their `content` object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class Button;

namespace Kestrel::UI {

class BaseUIBehaviour : public Behaviour {
public:
    bool hideOnInit = false;  // designer-set: hide the content when the UI initialises
    Ref<SceneObject> content; // designer-set: what this UI shows

    void fields(FieldVisitor& v) override;

    // Switch `content` on / off.
    virtual void Show();
    virtual void Hide();

protected:
    // Subscribes Init (the most derived one) to GameC.OnInitComplite.
    void OnStart() override;
    // Hides the content when `hideOnInit` is set.
    virtual void Init();
    static void SetButtonInteractible(Button* button, bool enable);
};

} // namespace Kestrel::UI
