// The lose screen: a restart button that plays the level again.
#pragma once

#include "platform/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

namespace Kestrel::UI {

class LoseUI : public BaseEndScreenUI {
public:
    Ref<Button> restartButton; // designer-set

    void fields(FieldVisitor& v) override;

    // Fades in, makes the button pressable and plays the lose sound.
    void Show() override;
    // Fades out; the button stops taking presses at once.
    void Hide() override;

protected:
    void Init() override;

private:
    void OnRestartButtonClicked();
};

} // namespace Kestrel::UI
