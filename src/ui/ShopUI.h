// The shop of bow and arrow looks: opened by the HUD's coin counter, a shelf
// of the looks in the price file with the player's coins. A tap on a look for
// sale buys it when the coins reach its price and puts it in use; with too few
// coins the purchase is refused with a notice and the price turns red, and
// nothing is taken. A tap on a look owned puts it in use. The bow and arrows
// wear the look in use from the next time they are switched on (see BowLook).
// While it shows during a level, game time stands.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BaseUIBehaviour.h"
#include "ui/ShopCardUI.h"

#include <vector>

namespace Kestrel::UI {

class ShopUI : public BaseUIBehaviour {
public:
    using ListedAs = ShopUI; // found by tests

    enum class Result { InUse, Bought, TooFewCoins, NotSold };

    Ref<SceneObject> cardPref;            // designer-set: a look (ShopCardUI)
    Ref<RectTransform> shelf;             // designer-set: the cards go under it
    Ref<Button> closeButton;              // designer-set
    std::vector<Ref<Button>> openButtons; // designer-set: each opens the shop
    Ref<Text> coinsText;                  // designer-set: the player's coins
    Ref<Text> notice;                     // designer-set: a refusal, or why nothing is sold
    int columns = 2;                      // designer-set
    Vector2 cardSize{320, 230};           // designer-set: canvas units; shorter when the shelf is
    Vector2 gap{24, 24};                  // designer-set: between cards
    float noticeTime = 2;                 // designer-set: seconds a refusal shows (real time)
    std::string tooFewFormat = "Not enough coins: {0} more needed";                  // designer-set
    std::string closedText = "The shop is closed: its price list could not be read"; // designer-set

    void fields(FieldVisitor& v) override;

    void Open();
    void Close();
    bool isOpen() const { return open_; }
    // What a tap on look `id` does, done.
    Result Choose(int id);
    // The card of look `id`, or nullptr.
    ShopCardUI* CardOf(int id) const;

protected:
    void Init() override;
    void OnUpdate() override;

private:
    void Refresh();
    void Notify(const std::string& text);

    std::vector<Ref<ShopCardUI>> cards_;
    float noticeLeft_ = 0;
    bool open_ = false;
};

} // namespace Kestrel::UI
