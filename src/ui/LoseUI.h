// The lose screen: a restart button that plays the level again and, once per
// level when the quiver ran dry, a second chance: `secondChanceArrows` more
// arrows for `secondChanceCost` coins, the level going on where it stood. With
// too few coins the offer shows greyed out with its price in red.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BaseEndScreenUI.h"

namespace Kestrel::UI {

class LoseUI : public BaseEndScreenUI {
public:
    Ref<Button> restartButton;      // designer-set
    Ref<Button> secondChanceButton; // designer-set (optional): shown while the offer stands
    Ref<Text> secondChanceCostText; // designer-set (optional): the price
    int secondChanceCost = 100;     // designer-set: coins
    int secondChanceArrows = 3;     // designer-set
    Color costColor{1, 0.88f, 0.3f, 1};
    Color tooFewColor{0.89f, 0.2f, 0.18f, 1};

    void fields(FieldVisitor& v) override;

    // Fades in, makes the button pressable and plays the lose sound.
    void Show() override;
    // Fades out; the button stops taking presses at once.
    void Hide() override;

protected:
    void Init() override;

private:
    void OnRestartButtonClicked();
    void OnSecondChanceClicked();
    // Shows the second chance when it is offered, pressable when the coins reach its price.
    void ShowOffer();
};

} // namespace Kestrel::UI
