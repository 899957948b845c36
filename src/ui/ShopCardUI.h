// One look on the shop's shelf: its name, swatches of its colours, and its
// price, "OWNED" or "IN USE".
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <vector>

struct Look;

namespace Kestrel::UI {

class ShopCardUI : public Behaviour {
public:
    Ref<Button> button;               // designer-set: buys or chooses the look
    Ref<Image> face;                  // designer-set: lit up while the look is in use
    Ref<Text> nameText;               // designer-set
    Ref<Text> priceText;              // designer-set: the price, or what the look is to the player
    Ref<SceneObject> coinIcon;        // designer-set: beside the price while it is for sale
    std::vector<Ref<Image>> swatches; // designer-set: take the look's colours in turn
    std::vector<std::string> swatchParts; // designer-set: the parts whose colours the swatches take
    Color faceColor{0.11f, 0.14f, 0.2f, 0.9f};
    Color inUseColor{0.22f, 0.76f, 0.45f, 1};
    Color priceColor{1, 0.88f, 0.3f, 1};
    Color refusedColor{0.89f, 0.2f, 0.18f, 1};

    void fields(FieldVisitor& v) override;

    // Shows `look`, bought (`owned`) or not and in use or not.
    void Set(const Look& look, bool owned, bool inUse);
    // The price in the colour of a refusal, until the card is set again.
    void MarkRefused();
    int lookId() const { return lookId_; }

private:
    int lookId_ = 0;
};

} // namespace Kestrel::UI
