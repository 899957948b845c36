/*
 * Delays a UI's set-up until the game controller's event, then shows or hides its content; derived
 * screens override the virtual steps.
 */
#include "ui/BaseUIBehaviour.h"

#include "flow/GameC.h"
#include "platform/ui/Button.h"

namespace Kestrel::UI {

void BaseUIBehaviour::fields(FieldVisitor& v) {
    v("hideOnInit", hideOnInit);
    v("content", content);
}

void BaseUIBehaviour::OnStart() {
    // With no controller at this point, nothing is subscribed and Init is not called.
    if (GameC* game = GameC::Instance()) game->OnInitComplite.Add([this] { Init(); }, this);
}

void BaseUIBehaviour::Init() {
    if (hideOnInit) Hide();
}

void BaseUIBehaviour::Show() {
    if (SceneObject* c = content.get()) c->SetActive(true);
}

void BaseUIBehaviour::Hide() {
    if (SceneObject* c = content.get()) c->SetActive(false);
}

void BaseUIBehaviour::SetButtonInteractible(Button* button, bool enable) {
    if (button) button->interactable = enable;
}

} // namespace Kestrel::UI
