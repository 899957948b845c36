/*
 * Paints one shop card from a look and the player's standing towards it. The card keeps just the
 * look's id, which the shop reads back on a tap, so the same card can be set again for another
 * look.
 */
#include "ui/ShopCardUI.h"

#include "archery/LookCatalog.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace Kestrel::UI {

void ShopCardUI::fields(FieldVisitor& v) {
    v("button", button);
    v("face", face);
    v("nameText", nameText);
    v("priceText", priceText);
    v("coinIcon", coinIcon);
    v("swatches", swatches);
    v("swatchParts", swatchParts);
    v("faceColor", faceColor);
    v("inUseColor", inUseColor);
    v("priceColor", priceColor);
    v("refusedColor", refusedColor);
}

void ShopCardUI::Set(const Look& look, bool owned, bool inUse) {
    lookId_ = look.id;
    if (Text* t = nameText.get()) t->SetText(look.name);
    if (Text* t = priceText.get()) {
        // In use is tested before owned, so a look that is both reads "IN USE".
        t->SetText(inUse ? "IN USE" : owned ? "OWNED" : std::to_string(look.price));
        t->color = owned ? Color::white() : priceColor;
    }
    if (SceneObject* icon = coinIcon.get()) icon->SetActive(!owned);
    if (Image* f = face.get()) f->color = inUse ? inUseColor : faceColor;
    // Swatch i takes the colour of the part named at swatchParts[i]. A swatch with no name, or
    // whose part the look does not list, keeps its colour.
    for (size_t i = 0; i < swatches.size() && i < swatchParts.size(); ++i)
        if (Image* swatch = swatches[i].get())
            for (const auto& [part, color] : look.colors)
                if (part == swatchParts[i]) swatch->color = color;
}

void ShopCardUI::MarkRefused() {
    if (Text* t = priceText.get()) t->color = refusedColor;
}

} // namespace Kestrel::UI
