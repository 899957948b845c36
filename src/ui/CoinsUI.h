// The coin counter of the HUD: follows the stored coin count.
#pragma once

#include "platform/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

namespace Kestrel::UI {

class CoinsUI : public BaseUIBehaviour {
public:
    Ref<Text> coinsText; // designer-set

    void fields(FieldVisitor& v) override;

    // The label: the count in plain digits.
    void SetCoinsText(int coinsCount);

protected:
    // Follows SLS.Data.Game.Coins from now on and shows its value at once.
    void Init() override;
};

} // namespace Kestrel::UI
