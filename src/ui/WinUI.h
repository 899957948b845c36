// The win screen: a continue button that leads to the next level, and
// celebratory effects played each time the screen is shown.
#pragma once

#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

#include <vector>

namespace Kestrel::UI {

class WinUI : public BaseEndScreenUI {
public:
    Ref<Button> continueButton;               // designer-set
    std::vector<Ref<ParticleSystem>> effects; // designer-set, played in list order

    void fields(FieldVisitor& v) override;

    // Fades in, makes the button pressable, plays the effects and the win sound.
    void Show() override;
    // Fades out; the button stops taking presses at once.
    void Hide() override;

protected:
    void Init() override;

private:
    void OnContinueButtonClicked();
};

} // namespace Kestrel::UI
