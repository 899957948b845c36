// The counter of arrows left of the HUD: follows the stored number of arrows left.
#pragma once

#include "platform/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

namespace Kestrel::UI {

class ArrowsUI : public BaseUIBehaviour {
public:
    Ref<Text> arrowsText; // designer-set

    void fields(FieldVisitor& v) override;

    // The label: the count in plain digits.
    void SetArrowsText(int arrowsCount);

protected:
    // Follows SLS.Data.Game.Arrows from now on and shows its value at once.
    void Init() override;
};

} // namespace Kestrel::UI
