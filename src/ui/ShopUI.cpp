/*
 * Runs the shop: opening it holds game time and lays out one card per look in the catalog, and a
 * tap on a card goes through Choose, which buys the look if needed and puts it in use. Coins,
 * owned looks and the look in use live in the save data, and Refresh redraws the shelf from them,
 * so a change to them needs a Refresh to show. Refusals go through Notify, whose countdown
 * OnUpdate runs in real time.
 */
#include "ui/ShopUI.h"

#include "archery/LookCatalog.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "ui/PauseUI.h"
#include "ui/UiFormat.h"

#include <algorithm>
#include <string>

namespace Kestrel::UI {

namespace {

// Look 0 belongs to every player. The others are bits of LooksOwned, bit n for look n: a value of
// 10 (binary 1010) means looks 1 and 3 are owned. Ids must therefore be non-negative and below the
// number's bit width.
bool Owns(const GameData& game, int id) {
    return id == 0 || (game.LooksOwned.Value() >> id & 1) != 0;
}

LookCatalog* Catalog(World& world) {
    return world.components().First<LookCatalog>();
}

void Hold(World& world, bool on) {
    if (PauseUI* pause = world.components().First<PauseUI>())
        pause->Hold(PauseUI::Holder::Shop, on);
}

} // namespace

void ShopUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("cardPref", cardPref);
    v("shelf", shelf);
    v("closeButton", closeButton);
    v("openButtons", openButtons);
    v("coinsText", coinsText);
    v("notice", notice);
    v("columns", columns);
    v("cardSize", cardSize);
    v("gap", gap);
    v("noticeTime", noticeTime);
    v("tooFewFormat", tooFewFormat);
    v("closedText", closedText);
}

void ShopUI::Init() {
    BaseUIBehaviour::Init();
    for (const Ref<Button>& b : openButtons)
        if (Button* button = b.get()) button->onClick.Add([this] { Open(); }, this);
    if (Button* b = closeButton.get())
        b->onClick.Add([this] { Close(); }, this);
    else
        Log::Error("ShopUI on '" + object().name + "': no closeButton", this);
    // Coins can change while the shop is closed; that is ignored, since Open refreshes anyway.
    if (SaveLoadData* data = SLS::Data())
        data->Game.Coins.OnValueChanged.Add(
            [this](int) {
                if (open_) Refresh();
            },
            this);
}

void ShopUI::Open() {
    open_ = true;
    Show();
    Hold(world(), true);
    // Clears an old refusal and its countdown. The closed text below is written past Notify, so
    // the countdown stays at 0 and OnUpdate does not wipe it.
    Notify("");
    LookCatalog* catalog = Catalog(world());
    // A price file that was refused sells nothing: the notice stays while the shop shows.
    if ((!catalog || !catalog->error().empty()) && notice) notice->SetText(closedText);
    Refresh();
}

void ShopUI::Close() {
    open_ = false;
    Hide();
    Hold(world(), false);
}

ShopCardUI* ShopUI::CardOf(int id) const {
    // Surplus cards are hidden but keep the id of the look they last showed, so only active cards
    // count as a match.
    for (const Ref<ShopCardUI>& ref : cards_)
        if (ShopCardUI* c = ref.get(); c && c->object().activeSelf() && c->lookId() == id) return c;
    return nullptr;
}

ShopUI::Result ShopUI::Choose(int id) {
    SaveLoadData* data = SLS::Data();
    LookCatalog* catalog = Catalog(world());
    const Look* look = catalog ? catalog->Find(id) : nullptr;
    if (!data || !look) return Result::NotSold;
    GameData& game = data->Game;
    Result result = Result::InUse;
    if (!Owns(game, id)) {
        // With a price of 300 and 250 coins, missing is 50: the notice names 50 and nothing is
        // taken. Coins equal to the price are enough.
        const int missing = look->price - game.Coins.Value();
        if (missing > 0) {
            Notify(FormatComposite(tooFewFormat, {missing}));
            // No Refresh follows on this path, because setting the card again would paint the
            // price back in its usual colour.
            if (ShopCardUI* card = CardOf(id)) card->MarkRefused();
            return Result::TooFewCoins;
        }
        // The coin handler added in Init may redraw the shelf at this point, before the look is
        // owned; the Refresh at the end draws the final state.
        game.Coins.Add(-look->price);
        game.LooksOwned.SetValue(game.LooksOwned.Value() | 1 << id);
        result = Result::Bought;
    }
    game.Look.SetValue(id);
    Notify("");
    Refresh();
    return result;
}

void ShopUI::Refresh() {
    SaveLoadData* data = SLS::Data();
    LookCatalog* catalog = Catalog(world());
    if (!data) return;
    if (Text* t = coinsText.get()) t->SetText(std::to_string(data->Game.Coins.Value()));
    const std::vector<Look> none;
    const std::vector<Look>& looks = catalog ? catalog->looks() : none;
    SceneObject* parent = shelf ? &shelf->object() : nullptr;
    // Cards are added until there is one per look and are reused on later calls; none is made
    // without a shelf and a cardPref.
    while (cards_.size() < looks.size() && parent && cardPref) {
        SceneObject* o = Instantiate(*cardPref, parent);
        o->SetActive(true);
        ShopCardUI* card = o->GetBehaviour<ShopCardUI>();
        if (!card) {
            Log::Error("ShopUI: the cardPref has no ShopCardUI", this);
            Destroy(*o);
            // Leaving the method also ends the loop, which could not finish if no card were ever
            // added.
            return;
        }
        Ref<ShopCardUI> ref = card;
        if (Button* b = card->button.get())
            b->onClick.Add(
                [this, ref] {
                    // The id is read at the tap, not captured, because a later Refresh may give
                    // this card another look.
                    if (ShopCardUI* c = ref.get()) Choose(c->lookId());
                },
                this);
        cards_.push_back(ref);
    }
    // At least one column, as the row count and the positions divide by it. Rows round up: 5 looks
    // in 2 columns make (5 + 1) / 2 = 3.
    const int perRow = std::max(columns, 1);
    const float rowWidth = perRow * cardSize.x + (perRow - 1) * gap.x;
    // Cards shrink (never grow) so that every row fits the shelf's height.
    const int rows = (int(looks.size()) + perRow - 1) / perRow;
    Vector2 size = cardSize;
    if (RectTransform* s = shelf.get(); s && rows > 0) {
        // The height is brought to canvas units, the unit of cardSize. A shelf 700 high with 3
        // rows and gaps of 24 gives (700 - 48) / 3, about 217, instead of 230. cardSize.y must be
        // at least 1, since std::clamp needs its bounds in order.
        const float height = s->screenRect().height / std::max(s->scaleFactor(), 1e-6f);
        size.y = std::clamp((height - float(rows - 1) * gap.y) / float(rows), 1.0f, cardSize.y);
    }
    const Look* inUse = catalog ? catalog->Chosen() : nullptr;
    for (size_t i = 0; i < cards_.size(); ++i) {
        ShopCardUI* card = cards_[i].get();
        if (!card) continue;
        card->object().SetActive(i < looks.size());
        if (i >= looks.size()) continue;
        const Look& look = looks[i];
        card->Set(look, Owns(data->Game, look.id), inUse && inUse->id == look.id);
        if (RectTransform* rt = card->object().GetBehaviour<RectTransform>()) {
            const int col = int(i) % perRow, row = int(i) / perRow;
            // Positions count from the shelf's top centre. With two 320-wide cards and a gap of 24
            // the row is 664 wide, so the columns sit at x = -172 and 172; later rows have
            // negative y.
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->pivot = {0.5f, 1};
            rt->sizeDelta = size;
            rt->anchoredPosition = {-rowWidth / 2 + size.x / 2 + col * (size.x + gap.x),
                                    -row * (size.y + gap.y)};
        }
    }
}

void ShopUI::Notify(const std::string& text) {
    if (Text* t = notice.get()) t->SetText(text);
    // A count of 0 means no timed notice, so with a noticeTime of 0 a text would stay until the
    // next Notify.
    noticeLeft_ = text.empty() ? 0 : noticeTime;
}

void ShopUI::OnUpdate() {
    if (noticeLeft_ <= 0) return;
    noticeLeft_ -= Time::unscaledDeltaTime(); // the open shop holds game time still
    if (noticeLeft_ <= 0) Notify("");
}

} // namespace Kestrel::UI
