// What a press of a button feels like: it (or the object named in `scaled`)
// shrinks a little while held, and a tap sound plays on each click.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

#include <string>

namespace Kestrel::UI {

class ButtonFeedback : public Behaviour {
public:
    std::string sound = "Tap";  // designer-set: a sound effect name ("Coin", ...)
    float pressedScale = 0.94f; // designer-set: the button's scale while held
    Ref<SceneObject> scaled;    // designer-set: what shrinks; none for the button itself

    void fields(FieldVisitor& v) override;

protected:
    // Finds the Button on this object and the effect named by `sound`.
    void OnStart() override;
    void OnLateUpdate() override;

private:
    Ref<Button> button_;
    int effect_ = -1; // index of the sound effect, -1 for none
    bool shrunk_ = false;
};

} // namespace Kestrel::UI
