// The card shown when a level's file does not load: the player is told so and
// can try it again or go on to the next level, so a broken level never holds
// the game (or the saved level) on an empty scene.
#pragma once

#include "platform/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

namespace Kestrel::UI {

class LoadFailedUI : public BaseEndScreenUI {
public:
    Ref<Button> retryButton; // designer-set: loads the same level again
    Ref<Button> nextButton;  // designer-set: moves the saved level on and loads it

    void fields(FieldVisitor& v) override;

    void Show() override;
    void Hide() override;

protected:
    // Also listens for the game controller's failed loads.
    void Init() override;

private:
    void Retry();
    void Next();
};

} // namespace Kestrel::UI
