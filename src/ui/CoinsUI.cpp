/*
 * Subscribes to the saved coin count and writes each reported value into a text label.
 */
#include "ui/CoinsUI.h"

#include "kit/SLS.h"

#include <string>

namespace Kestrel::UI {

void CoinsUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("coinsText", coinsText);
}

void CoinsUI::Init() {
    BaseUIBehaviour::Init();
    SaveLoadData* data = SLS::Data();
    if (!data) return;
    data->Game.Coins.OnValueChanged.Add([this](int coins) { SetCoinsText(coins); }, this);
    // Fills the label now, so that it does not wait for the first change.
    SetCoinsText(data->Game.Coins.Value());
}

void CoinsUI::SetCoinsText(int coinsCount) {
    if (Text* text = coinsText.get()) text->SetText(std::to_string(coinsCount));
}

} // namespace Kestrel::UI
