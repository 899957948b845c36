// The shop of looks: the price file's rules, buying and choosing in the main
// scene's shop opened from the HUD's coin counter, the look worn in play, and
// a price file that cannot be read selling nothing and taking nothing.
#include "GameMainScene.h"
#include "ScreensWorld.h"

#include "archery/BowLook.h"
#include "archery/LookCatalog.h"
#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/AssetPath.h"
#include "platform/render/Render.h"
#include "ui/ShopUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace {

using Kestrel::UI::ShopUI;

// "#RRGGBB" of a colour's red, green and blue.
std::string Hex(Color c) {
    // Room for "#", six digits and the ending zero. That fits only channels from 0 to 1: 1.5 would
    // give 383, which is 17F, and the text would be cut short.
    char text[8];
    // Rounds instead of cutting: 3F is 63, and 63/255 times 255 can land just below 63, which
    // would print as 3E. Alpha is not part of the text.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.r * 255)),
                  int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
    return text;
}
using Result = ShopUI::Result;

// Wraps `members` in a file that already holds a valid look 0. `members` starts with a comma, and
// its look becomes entry 1, which is why the cases below point at "/looks/1/...".
std::string LooksWith(const std::string& members) {
    return R"({"looks": [{"id": 0, "name": "Oak", "price": 0, "colors": {"Shaft": "#E2C08D"}})" +
           members + "]}";
}

// Each case breaks one rule and names the place as a JSON pointer, where a slash inside a name is
// written ~1, so "Vane/A" becomes "Vane~1A". Text that does not parse has no place to name, so its
// pointer is empty.
TEST(LookPrices, AFileThatBreaksARuleIsRefusedWholeWithWhereAndWhat) {
    struct Case {
        std::string text, pointer, says;
    } cases[] = {
        {"{\"looks\": [", "", "parse"},
        {R"({"looks": []})", "/looks", "a list of looks"},
        {R"({"looks": [{"id": 1, "name": "A", "price": 5, "colors": {}}]})", "/looks", "no look 0"},
        {LooksWith(R"(,{"id": 0, "name": "B", "price": 0, "colors": {}})"), "/looks/1/id",
         "second"},
        {LooksWith(R"(,{"id": 31, "name": "B", "price": 5, "colors": {}})"), "/looks/1/id",
         "0 to 30"},
        {LooksWith(R"(,{"id": 2, "name": "B", "price": -5, "colors": {}})"), "/looks/1/price",
         "whole number"},
        {LooksWith(R"(,{"id": 2, "name": "B", "price": "5", "colors": {}})"), "/looks/1/price",
         "whole number"},
        {LooksWith(R"(,{"id": 2, "name": "B", "price": 5, "colors": {"Vane/A": "red"}})"),
         "/looks/1/colors/Vane~1A", "colour"},
        {LooksWith(
             R"(,{"id": 2, "name": "B", "price": 5, "colors": {}, "meshes": {"Head": "Teapot"}})"),
         "/looks/1/meshes/Head", "mesh name"},
        {LooksWith(R"(,{"id": 2, "name": "B", "price": 5, "colors": {}, "cost": 5})"),
         "/looks/1/cost", "unknown member"},
        {LooksWith(R"(,{"id": 2, "price": 5, "colors": {}})"), "/looks/1/name", "name"},
        {R"({"looks": [{"id": 0, "name": "A", "price": 10, "colors": {}}]})", "/looks/0/price",
         "free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one look in the list, so a refused file that emptied it or added to it would
        // change the size.
        std::vector<Look> looks{Look{}};
        LoadError error;
        EXPECT_FALSE(ParseLooks(c.text, "shop/looks.json", looks, error));
        EXPECT_EQ(looks.size(), 1u) << "nothing kept";
        EXPECT_EQ(error.file, "shop/looks.json");
        EXPECT_EQ(error.pointer, c.pointer);
        // Only a fragment of the message is compared, so its wording can change around that
        // fragment; the file and the pointer must match exactly.
        EXPECT_NE(error.ToString().find(c.says), std::string::npos) << error.ToString();
    }
}

// Every part a shipped look colours is a part the bow or the arrow has.
TEST(LookPrices, TheShippedLooksAreAtLeastSixOneFreeAndColourRealParts) {
    std::string text, why;
    ASSERT_TRUE(ReadAssetText(VOLLEY_ASSETS_DIR, "shop/looks.json", text, why)) << why;
    std::vector<Look> looks;
    LoadError error;
    ASSERT_TRUE(ParseLooks(text, "shop/looks.json", looks, error)) << error.ToString();
    EXPECT_GE(looks.size(), 6u);
    // The raw text of both templates is joined and searched for `"name": "<part>"`. This is a text
    // match, so the templates must keep exactly one space after the colon.
    std::string parts;
    for (const char* file : {"templates/player/player.json", "templates/archery/arrow.json"}) {
        std::string t;
        ASSERT_TRUE(ReadAssetText(VOLLEY_ASSETS_DIR, file, t, why)) << why;
        parts += t;
    }
    int free = 0;
    for (const Look& look : looks) {
        // The comparison adds 1 for a price of 0 and nothing otherwise.
        free += look.price == 0;
        EXPECT_FALSE(look.colors.empty()) << look.name;
        for (const auto& [part, color] : look.colors)
            EXPECT_NE(parts.find("\"name\": \"" + part + "\""), std::string::npos)
                << look.name << ": no part " << part;
    }
    // The parser refuses a file whose look 0 is missing or costs something, so a count of one
    // means that all the other looks have a price.
    EXPECT_EQ(free, 1);
}

// Plays level 2 of the main scene, with the real shop and a purse of 100 coins. `shop` points into
// `world` and is valid only as long as that is.
class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Open(world, kPhone);
        // A fatal failure inside Open returns only from Open, so it has to be asked for here
        // before the scene is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(scene.StartLevel(2));
        world.StepSeconds(1);
        shop = world.world().components().First<ShopUI>();
        ASSERT_NE(shop, nullptr);
        // 100 is less than the 150 that look 1 costs, so a test that wants to buy raises it first.
        SLS::Data()->Game.Coins.SetValue(100);
    }
    GameData& Game() { return SLS::Data()->Game; }
    Color RiserColor() {
        // Starts from the current player, so it must be called only while PlayerMove::instance is
        // set.
        SceneObject* bow = PlayerMove::instance->object().Find("Bow/Model/UpperLimb/Riser");
        return bow->GetBehaviour<MeshRenderer>()->material().color;
    }
    // The shaft colours of the arrows switched on now.
    std::set<std::string> ShaftColors() {
        // A set, so many arrows in one look give one entry, and a single arrow in another look
        // shows up as a second.
        std::set<std::string> out;
        auto& scenes = world.world().scenes();
        for (int i = 0; i < scenes.sceneCount(); ++i)
            for (SceneObject* root : scenes.GetSceneAt(i)->GetRootObjects())
                for (BowLook* look : root->GetBehavioursInChildren<BowLook>())
                    if (SceneObject* m = look->model.get(); m && m->name == "Normal")
                        out.insert(
                            Hex(m->Find("Shaft")->GetBehaviour<MeshRenderer>()->material().color));
        return out;
    }

    GameMainScene scene;
    TestWorld world;
    ShopUI* shop = nullptr;
};

TEST_F(Shop, TheCoinCounterOpensItAndTooFewCoinsAreRefusedWithASignAndNothingTaken) {
    scene.Tap("Safe Area/HUD/Coins/Tap");
    ASSERT_TRUE(shop->isOpen());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the level stands while the shop shows";
    EXPECT_EQ(scene.Find("Shop/Content/Safe/Header/Coins/Value")->GetBehaviour<Text>()->text,
              "100");
    Text* notice = scene.Find("Shop/Content/Safe/Notice")->GetBehaviour<Text>();
    ASSERT_NE(shop->CardOf(1), nullptr);
    // The card is found by its id, not by a path, so its button is pressed at the centre of its
    // rectangle on the screen.
    const Vector2 meadow =
        shop->CardOf(1)->button->object().GetBehaviour<RectTransform>()->screenRect().center();
    // Press and release get a frame each, so the button sees them as two separate events.
    world.PointerDown(meadow);
    world.Step();
    world.PointerUp(meadow);
    world.Step();
    // Meadow costs 150: refused.
    EXPECT_EQ(Game().Coins.Value(), 100);
    // LooksOwned holds one bit for each look id. 1 is bit 0 alone, the free look 0.
    EXPECT_EQ(Game().LooksOwned.Value(), 1);
    EXPECT_EQ(Game().Look.Value(), 0);
    // 150 less the 100 in the purse.
    EXPECT_EQ(notice->text, "Not enough coins: 50 more needed");
    EXPECT_EQ(Hex(shop->CardOf(1)->priceText->color), Hex(shop->CardOf(1)->refusedColor));
    world.StepSeconds(2.1f); // real time passes while the game stands
    EXPECT_EQ(notice->text, "") << "the notice goes after two seconds";

    scene.Tap("Shop/Content/Safe/Header/Close");
    EXPECT_FALSE(shop->isOpen());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Shop, ALookBoughtIsOwnedAndWornFromTheNextLevelAndChoosingOneOwnedCostsNothing) {
    // Taken before the purchase, to compare with the bow after it.
    const Color oakRiser = RiserColor();
    shop->Open();
    Game().Coins.SetValue(500);
    EXPECT_EQ(shop->Choose(1), Result::Bought);
    // 500 less 150.
    EXPECT_EQ(Game().Coins.Value(), 350);
    // Bits 0 and 1: buying adds look 1 and keeps look 0.
    EXPECT_EQ(Game().LooksOwned.Value(), 0b11);
    EXPECT_EQ(Game().Look.Value(), 1);
    EXPECT_EQ(shop->CardOf(1)->priceText->text, "IN USE");
    EXPECT_EQ(shop->CardOf(0)->priceText->text, "OWNED");
    EXPECT_EQ(shop->CardOf(2)->priceText->text, "300");
    // Goes back to look 0 and then to look 1 again, both owned by now, so the coins must stay at
    // 350.
    EXPECT_EQ(shop->Choose(0), Result::InUse);
    EXPECT_EQ(shop->Choose(1), Result::InUse);
    EXPECT_EQ(Game().Coins.Value(), 350) << "owned looks are free to choose";
    EXPECT_EQ(shop->Choose(5), Result::TooFewCoins) << "800 is more than 350";
    // 29 is within the ids a price file may use, but no look on sale has it.
    EXPECT_EQ(shop->Choose(29), Result::NotSold);
    // Neither refusal above may change the look in use.
    EXPECT_EQ(Game().Look.Value(), 1);
    // 3 is the mask 0b11. The search also needs the two members to be written next to each other,
    // in this order.
    EXPECT_NE(SLS::Data()->ToJson().find(R"("LooksOwned":{"value":3},"Look":{"value":1})"),
              std::string::npos);
    // The level stands while the shop is open, so the shop is closed before the restart is played
    // out.
    shop->Close();

    EXPECT_EQ(Hex(RiserColor()), Hex(oakRiser)) << "the bow in play keeps its look";
    GameC::Instance()->RestartLevel();
    // Waits up to 200 frames for a player and at least one arrow, because the colours below are
    // read from both.
    for (int frame = 0; frame < 200 && (!PlayerMove::instance || ShaftColors().empty()); ++frame)
        world.Step();
    world.StepSeconds(1);
    EXPECT_EQ(Hex(RiserColor()), "#3FA34D") << "the next level's bow wears Meadow";
    // Exactly one colour: no arrow may still wear the old look.
    EXPECT_EQ(ShaftColors(), std::set<std::string>{"#F4F1DE"}) << "and so do its arrows";
}

// A main scene whose price file is missing: the shop opens, says it is
// closed, sells nothing and keeps the coins.
class ShopWithoutPrices : public ScreensTest {};

TEST_F(ShopWithoutPrices, NothingIsSoldAndTheCoinsStay) {
    StartScene(R"(
      {"name": "Looks", "behaviours": [{"type": "LookCatalog", "file": "shop/none.json"}]},
      {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"id": "s", "name": "Shop", "behaviours": [{"type": "RectTransform"},
          {"type": "ShopUI", "content": {"ref": "s/Content"}, "notice": {"ref": "s/Content/Notice", "component": "Text"},
           "closeButton": {"ref": "s/Content/Close", "component": "Button"}}],
         "children": [{"name": "Content", "behaviours": [{"type": "RectTransform"}], "children": [
           {"name": "Notice", "behaviours": [{"type": "RectTransform"}, {"type": "Text"}]},
           {"name": "Close", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]})",
               R"({"Game":{"Coins":{"value":900}}})");
    // Gives the catalogue time to try its file and fail before its error is read.
    world->Step(3);
    auto* catalog = world->world().components().First<LookCatalog>();
    ASSERT_NE(catalog, nullptr);
    EXPECT_NE(catalog->error().find("shop/none.json"), std::string::npos) << catalog->error();
    ShopUI* shop = world->world().components().First<ShopUI>();
    shop->Open();
    // The shop still opens, and the notice tells the player why there is nothing to buy.
    EXPECT_EQ(Get<Text>("Canvas/Shop/Content/Notice")->text, shop->closedText);
    for (int id = 0; id <= GameData::MaxLook; ++id)
        EXPECT_EQ(shop->Choose(id), Result::NotSold);
    // The save sets only the coins, so the 1 below is the starting mask: look 0 stays owned even
    // though choosing it was refused.
    EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 900);
    EXPECT_EQ(SLS::Data()->Game.LooksOwned.Value(), 1);
}

} // namespace
