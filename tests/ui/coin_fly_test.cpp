/*
 * Pays coins at points in front of and behind a camera and watches what the effect adds to its
 * layer. Show() puts the amount and the coins there at once, as children of Canvas/Fly, and they
 * leave the layer when their time is over, so the tests count children by name instead of asking
 * the effect. Landing times, the fade and the counter's pulse are checked in frames of 1/60 s.
 */
#include "ScreensWorld.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "ui/CoinFlyUI.h"

namespace {

// A camera at the origin looking along +z, a layer over the screen with the
// coin effect, and a counter whose icon the coins fly to.
const char* kFly = R"(
  {"name": "Camera", "tag": "MainCamera", "behaviours": [{"type": "Camera", "fieldOfView": 60}]},
  {"id": "coinPref", "name": "CoinPref", "active": false, "behaviours": [
    {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]},
  {"id": "amountPref", "name": "AmountPref", "active": false, "behaviours": [
    {"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "CanvasGroup"}],
   "children": [{"name": "Label", "behaviours": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "counter", "name": "Counter", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -100],
       "sizeDelta": [200, 80]}],
     "children": [{"name": "Icon", "behaviours": [{"type": "RectTransform", "sizeDelta": [50, 50]}]}]},
    {"name": "Fly", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CoinFlyUI", "coinPref": {"ref": "coinPref"}, "amountPref": {"ref": "amountPref"},
       "target": {"ref": "counter/Icon", "component": "RectTransform"}, "counter": {"ref": "counter"},
       "flyTime": 0.5, "stagger": 0.1, "amountTime": 0.9, "pulseTime": 0.2, "coinValue": 10,
       "coinsPerKill": 4, "maxInFlight": 6}]}]}
)";

class CoinFlyTest : public ScreensTest {
protected:
    // FinishLoad() is not called in these tests: the effect runs without a loaded level.
    void SetUp() override {
        ScreensTest::SetUp();
        StartScene(kFly);
        world->Step(2);
    }
    Kestrel::UI::CoinFlyUI& Fly() { return *Get<Kestrel::UI::CoinFlyUI>("Canvas/Fly"); }
    SceneObject& Layer() { return *Find("Canvas/Fly"); }
    // Counts the layer's children whose name begins with `name`, active or not, so a coin that was
    // merely hidden would still count. The two prefabs stand at the scene's root and are not
    // counted.
    int Shown(const char* name) {
        int n = 0;
        for (int i = 0; i < Layer().childCount(); ++i)
            n += Layer().GetChild(i)->name.rfind(name, 0) == 0;
        return n;
    }
    // Takes the lowest child index, which is the coin sent off first as long as none has landed.
    SceneObject* First(const char* name) {
        for (int i = 0; i < Layer().childCount(); ++i)
            if (Layer().GetChild(i)->name.rfind(name, 0) == 0) return Layer().GetChild(i);
        return nullptr;
    }
    float CounterScale() { return Find("Canvas/Counter")->localScale().x; }
    UiRect RectOf(SceneObject& o) { return o.GetBehaviour<RectTransform>()->screenRect(); }
};

TEST_F(CoinFlyTest, APaymentPopsItsAmountWhereItHappenedAndSendsItsCoinsToTheCounterOneByOne) {
    // Ten units straight ahead of the camera. The checks up to the loop run before any step, so
    // they see the state Show() itself leaves. 25 at a coinValue of 10 makes 2.5, hence three
    // coins.
    Kestrel::UI::CoinFlyUI::Show((*world).world(), {0, 0, 10}, 25);
    ASSERT_EQ(Shown("AmountPref"), 1);
    SceneObject* amount = First("AmountPref");
    ASSERT_TRUE(amount && amount->GetBehaviourInChildren<Text>());
    EXPECT_EQ(amount->GetBehaviourInChildren<Text>()->text, "+25");
    const UiRect screen = RectOf(*Find("Canvas"));
    EXPECT_NEAR(RectOf(*amount).center().x, screen.center().x, 1) << "straight ahead: mid-screen";
    EXPECT_NEAR(RectOf(*amount).center().y, screen.center().y, 1);
    EXPECT_EQ(Shown("CoinPref"), 3) << "one coin a 10, rounded up";

    // Coin i starts 0.1 s * i after the payment and flies 0.5 s: they land at
    // frames 30, 36 and 42; the counter swells in each landing frame.
    const Vector2 goal = RectOf(*Find("Canvas/Counter/Icon")).center();
    std::vector<int> landed;
    int left = 3;
    for (int frame = 1; frame <= 60; ++frame) {
        world->Step();
        const int now = Shown("CoinPref");
        // A falling count marks a landing. Two coins landing in one frame would give one entry,
        // and the list compared below would come out short. Landings are 6 frames apart and a
        // pulse lasts 12, so the second and third pulse begin while the one before is still
        // running.
        if (now < left) {
            landed.push_back(frame);
            EXPECT_GT(CounterScale(), 1.2f) << "frame " << frame;
        }
        left = now;
        // The last frame before the first landing, so all three coins are still children of the
        // layer.
        if (frame == 29) {
            const Vector2 at = RectOf(*First("CoinPref")).center();
            EXPECT_LT(Vector2::Distance(at, goal), 40) << "the first coin is nearly there";
        }
    }
    EXPECT_EQ(landed, (std::vector<int>{30, 36, 42}));
    // The last pulse runs from frame 42 to 54, and the loop went on to 60.
    EXPECT_FLOAT_EQ(CounterScale(), 1) << "0.2 s after the last landing";
    EXPECT_EQ(Shown("AmountPref"), 0) << "the amount is gone after 0.9 s";
}

// `amount` is kept across frames, so each round first asserts that the layer still holds an amount
// before it reads through the pointer.
TEST_F(CoinFlyTest, TheAmountRisesAndFadesOutInTheSecondHalfOfItsTime) {
    Kestrel::UI::CoinFlyUI::Show((*world).world(), {0, 0, 10}, 5);
    SceneObject* amount = First("AmountPref");
    ASSERT_NE(amount, nullptr);
    const float y0 = RectOf(*amount).center().y;
    float lastY = y0;
    for (int frame = 1; frame < 54; ++frame) { // 0.9 s: 54 frames
        world->Step();
        ASSERT_NE(First("AmountPref"), nullptr) << "frame " << frame;
        const float y = RectOf(*amount).center().y;
        EXPECT_GT(y, lastY) << "rises every frame, frame " << frame;
        lastY = y;
        // A straight fade over the last 27 frames would lose about 0.037 a frame; the bound asks
        // for 0.03, so frame 40 must be below 0.61 where such a fade gives about 0.52. Frame 27
        // itself, the turning point, is left unchecked.
        const float alpha = amount->GetBehaviour<CanvasGroup>()->alpha;
        if (frame < 27) // 0.45 s, the half, is where the fade begins
            EXPECT_FLOAT_EQ(alpha, 1) << "frame " << frame;
        else if (frame > 27)
            EXPECT_LT(alpha, 1 - 0.03f * float(frame - 27)) << "frame " << frame;
    }
    world->Step();
    EXPECT_EQ(First("AmountPref"), nullptr);
}

TEST_F(CoinFlyTest, BehindTheCameraNothingShowsCoinsAreCappedAndAPauseFreezesThem) {
    Kestrel::UI::CoinFlyUI::Show((*world).world(), {0, 0, -5}, 50);
    EXPECT_EQ(Layer().childCount(), 0) << "a payment behind the camera shows nothing";

    // CoinsFor() rounds up and then caps: 1 gives 1 coin, 40 gives exactly the 4 of coinsPerKill,
    // and 500 would give 50 but stays at 4.
    EXPECT_EQ(Fly().CoinsFor(1), 1);
    EXPECT_EQ(Fly().CoinsFor(40), 4);
    EXPECT_EQ(Fly().CoinsFor(500), 4) << "at most coinsPerKill";
    EXPECT_EQ(Fly().CoinsFor(0), 0);
    // Each payment asks for 4 coins. The second finds 4 of the 6 places taken and gets 2, while
    // its amount is not held back by the cap.
    Kestrel::UI::CoinFlyUI::Show((*world).world(), {0, 0, 10}, 500);
    Kestrel::UI::CoinFlyUI::Show((*world).world(), {1, 0, 10}, 500);
    EXPECT_EQ(Shown("CoinPref"), 6) << "at most maxInFlight in the air";
    EXPECT_EQ(Shown("AmountPref"), 2) << "every payment still shows its amount";

    const Vector2 at = RectOf(*First("CoinPref")).center();
    // 30 frames is just when the first coin would land, so an effect that ignored the time scale
    // would fail both checks.
    Time::SetTimeScale(0);
    world->Step(30);
    EXPECT_EQ(RectOf(*First("CoinPref")).center(), at) << "paused: nothing moves";
    EXPECT_EQ(Shown("CoinPref"), 6);
    Time::SetTimeScale(1);
    // Longer than a fourth coin needs, 0.3 s of stagger and 0.5 s of flight, and than the 0.9 s of
    // an amount, so the layer must be empty.
    world->StepSeconds(1.5);
    EXPECT_EQ(Layer().childCount(), 0);
}

} // namespace
