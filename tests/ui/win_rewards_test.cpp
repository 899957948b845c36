/*
 * Checks what a won level shows: how many stars the arrows left over are worth, and how the coin
 * label and star images animate on the win screen. The first test calls the star rule directly;
 * the others run a small scene through the game flow. There the fixture loads a level with a known
 * coin balance and arrow supply, a test changes either one and ends the level as won, then steps
 * frames and reads the label and sprites back. The baselines belong to the level start, so every
 * further level in a test has to be reloaded before it is won.
 */
#include "ScreensWorld.h"

#include "archery/ArrowManager.h"
#include "kit/PlayerProgress.h"
#include "platform/ui/Ui.h"
#include "ui/LevelStars.h"
#include "ui/WinUI.h"

namespace {

using Kestrel::UI::StarsForWin;

// The cases pin the limits: nothing left, or no known supply, gives one star, and three need left
// * 3 >= given. So 9 of 27 earns three (27 >= 27), while 8 of 27 earns two (24 < 27).
TEST(LevelStars, StarsComeFromTheArrowsToSpareWhenTheLevelIsWon) {
    struct Case {
        int left, given, stars;
    } cases[] = {
        {0, 10, 1},  {-2, 10, 1}, // won on the last arrow (a finish can take the supply below 0)
        {1, 10, 2},  {3, 10, 2},  // some to spare
        {4, 10, 3},  {10, 10, 3}, // a third or more to spare
        {1, 3, 3},   {1, 4, 2},   {9, 27, 3},
        {8, 27, 2},  {5, 0, 1},   {5, -1, 1}, // no supply known: nothing to judge
        {30, 10, 3},                          // refilled beyond the start (the tutorial's finish)
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarsForWin(c.left, c.given), c.stars) << c.left << " of " << c.given;
}

// A win screen with its stars and coin label, and a level's arrow supply.
const char* kWin = R"(
  {"name": "Supply", "behaviours": [{"type": "ArrowManager", "arrowsAmount": 12}]},
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "win", "name": "Win", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"},
      {"type": "WinUI", "hideOnInit": true, "content": {"ref": "win/Content"},
       "continueButton": {"ref": "win/Content/Continue", "component": "Button"},
       "stars": {"ref": "win/Content", "component": "StarsUI"},
       "coinsText": {"ref": "win/Content/Coins", "component": "Text"}}],
     "children": [{"name": "Content", "behaviours": [{"type": "RectTransform"},
        {"type": "StarsUI", "starIcon": "Star", "starBackgroundIcon": "StarOutline", "stars": [
          {"ref": "win/Content/S1", "component": "Image"}, {"ref": "win/Content/S2", "component": "Image"},
          {"ref": "win/Content/S3", "component": "Image"}]}],
      "children": [
        {"name": "S1", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "S2", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "S3", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Coins", "behaviours": [{"type": "RectTransform"}, {"type": "Text", "text": "as designed"}]},
        {"name": "Continue", "behaviours": [
          {"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]}]},
  {"name": "Menu", "behaviours": [{"type": "MenuUI", "winUI": {"ref": "win", "component": "WinUI"}}]}
)";

class WinRewardsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The save starts at 100 rather than 0, so a label showing the whole balance instead of
        // the level's gain would fail: 160 must read +60.
        StartScene(kWin, R"({"Game":{"Coins":{"value":100}}})");
        world->Step(2);
        FinishLoad(); // the level starts with 100 coins and 12 arrows
        world->Step();
    }
    std::string CoinsLabel() { return Get<Text>("Canvas/Win/Content/Coins")->text; }
    std::string Stars() {
        std::string s;
        // Any sprite other than the filled icon reads as a dot, so "**." means two filled stars
        // followed by one that is not.
        for (const char* name : {"S1", "S2", "S3"})
            s +=
                Get<Image>(std::string("Canvas/Win/Content/") + name)->sprite == "Star" ? '*' : '.';
        return s;
    }
    StoredValue<int>& Coins() { return SLS::Data()->Game.Coins; }
    // A fresh level with its 12 arrows has loaded.
    void Reload() {
        // The supply object keeps the count left by the previous win, so it is refilled before the
        // load finishes. With 4 still there as the starting supply, 3 left would earn three stars
        // instead of two.
        Get<ArrowManager>("Supply")->arrowsAmount = 12;
        FinishLoad();
    }
    void Win(int arrowsLeft) {
        Get<ArrowManager>("Supply")->arrowsAmount = arrowsLeft;
        GameC::Instance()->LevelEnd(true);
    }
};

TEST_F(WinRewardsTest, TheLevelsCoinsCountUpFromZeroOverOneSecondFollowingLatePayments) {
    Coins().SetValue(160); // 60 coins earned in the level
    Win(3);
    // No frame has been stepped since the win, so ending the level must itself replace the label's
    // "as designed" text.
    EXPECT_EQ(CoinsLabel(), "+0") << "the count starts from 0 in the frame the screen shows";
    for (int frame = 1; frame <= 30; ++frame) {
        world->Step();
        ASSERT_EQ(CoinsLabel(), "+" + std::to_string(frame)) << "frame " << frame;
    }
    // The total is read anew while the count runs: frame 31 shows 120 * 31 / 60 = 62, where a
    // total fixed at the win would show 31.
    Coins().SetValue(220); // a death that was still running pays 60 more
    world->Step();
    EXPECT_EQ(CoinsLabel(), "+62") << "31/60 of the new 120";
    world->Step(29);
    EXPECT_EQ(CoinsLabel(), "+120") << "one second after the screen showed";
    world->Step(30);
    EXPECT_EQ(CoinsLabel(), "+120") << "and it stays";
}

TEST_F(WinRewardsTest, TheStarsFollowTheArrowsLeftEachTimeTheScreenShows) {
    struct Case {
        int arrowsLeft;
        const char* stars;
    } cases[] = {{4, "***"}, {3, "**."}, {0, "*.."}}; // of 12; the last won on the last arrow
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrowsLeft);
        GameC::Instance()->RestartLevel();
        Reload();
        Win(c.arrowsLeft);
        // 1.1 seconds outlasts the one-second count, so the last star has filled before the
        // sprites are read.
        world->StepSeconds(1.1);
        EXPECT_EQ(Stars(), c.stars);
    }
    // The screen reports the latest win, one star, while the saved best keeps the three from the
    // first round.
    EXPECT_EQ(Get<Kestrel::UI::WinUI>("Canvas/Win")->starsEarned(), 1);
    EXPECT_EQ(PlayerProgress::BestStars(SLS::Data()->Game, 1), 3) << "the best of the three";
}

TEST_F(WinRewardsTest, TheStarsFillOneByOneWhileTheCoinsCountUp) {
    Win(4); // three stars over the one-second count
    EXPECT_EQ(Stars(), "...") << "none in the frame the screen shows";
    for (int frame = 1; frame <= 60; ++frame) {
        world->Step();
        // Three stars share the 60 frames equally, so they fill at frames 20, 40 and 60.
        const char* expected = frame < 20 ? "..." : frame < 40 ? "*.." : frame < 60 ? "**." : "***";
        ASSERT_EQ(Stars(), expected) << "frame " << frame;
    }
}

TEST_F(WinRewardsTest, EachLevelCountsOnlyItsOwnCoins) {
    Coins().SetValue(130);
    Win(1);
    world->StepSeconds(1.1);
    EXPECT_EQ(CoinsLabel(), "+30");
    GameC::Instance()->NextLevel();
    Reload(); // starts with 130
    Coins().SetValue(135);
    Win(1);
    world->StepSeconds(1.1);
    // 135 - 130 = 5; a baseline left over from the first level would give +35.
    EXPECT_EQ(CoinsLabel(), "+5");
}

} // namespace
