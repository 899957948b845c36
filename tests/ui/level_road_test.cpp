// The level road of the main scene, on a phone and on a tall phone with a
// notch: opened from the HUD and from the win screen, what each level shows,
// scrolling by drag, the game held while it shows, and playing a level from it.
#include "GameMainScene.h"

#include "flow/GameC.h"
#include "kit/PlayerProgress.h"
#include "kit/SLS.h"
#include "platform/core/Time.h"
#include "ui/LevelRoadUI.h"
#include "ui/RoadLevelUI.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using Kestrel::UI::LevelRoadUI;
using Kestrel::UI::RoadLevelUI;
using State = RoadLevelUI::State;

// Each test runs once per screen. SetUp() leaves level 7 running with the road closed, and `road`
// points into the world, which owns it.
class LevelRoad : public ::testing::TestWithParam<TestScreen> {
protected:
    // Level 7 played, levels 1 to 4 won before with 3, 2, 0 (no record) and 1 stars.
    void SetUp() override {
        scene.Open(world, GetParam());
        // An ASSERT in Open() returns from Open() alone, so SetUp() has to stop here itself before
        // it uses save data that may not be there.
        if (HasFatalFailure()) return;
        GameData& game = SLS::Data()->Game;
        const int stars[] = {3, 2, 0, 1};
        // The record is indexed from 0: level 1 is entry 0, so level 4 gets its one star from
        // entry 3.
        for (size_t i = 0; i < std::size(stars); ++i)
            game.Stars.Set(i, stars[i]);
        ASSERT_TRUE(scene.StartLevel(7));
        world.StepSeconds(1);
        road = world.world().components().First<LevelRoadUI>();
        ASSERT_NE(road, nullptr);
    }
    bool Shown() { return scene.Find("Level Road/Content")->activeInHierarchy(); }
    // One character a star, so two stars of three read "**.".
    std::string Stars(RoadLevelUI* cell) {
        std::string s;
        for (const Ref<Image>& star : cell->stars->stars)
            s += star->sprite == "Star" ? '*' : '.';
        return s;
    }

    // Members are destroyed in reverse order, so the world is gone before the scene's destructor
    // removes the save folder.
    GameMainScene scene; // outlives the world, which keeps its saved data open
    TestWorld world;
    LevelRoadUI* road = nullptr;
};

TEST_P(LevelRoad, TheHudOpensItOverTheHeldLevelWithTheLevelsDoneTheOneToPlayAndTheNextFew) {
    ASSERT_FALSE(Shown());
    scene.Tap("Safe Area/HUD/Road");
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the level stands while the road shows";
    struct Expect {
        int level;
        State state;
        const char* stars;
        bool boss;
    } expected[] = {
        {4, State::Done, "*..", false}, {5, State::Done, "...", true},
        {6, State::Done, "...", false}, {7, State::Current, "", false},
        {8, State::Locked, "", false},  {10, State::Locked, "", true},
        {9, State::Locked, "", false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE("level " + std::to_string(e.level));
        // CellOf() gives null for a level that has no cell at this scroll position, so the assert
        // guards the reads below.
        RoadLevelUI* cell = road->CellOf(e.level);
        ASSERT_NE(cell, nullptr) << "in view around the level to play";
        EXPECT_EQ(cell->state(), e.state);
        EXPECT_EQ(cell->bossBadge->activeSelf(), e.boss);
        EXPECT_EQ(cell->lockIcon->activeSelf(), e.state == State::Locked);
        EXPECT_EQ(cell->currentRing->activeSelf(), e.state == State::Current);
        EXPECT_EQ(cell->button->interactable, e.state != State::Locked);
        EXPECT_EQ(cell->stars->object().activeSelf(), e.state == State::Done);
        // Stars are compared for levels done; on the others the row is off and the empty string in
        // the table is not used.
        if (e.state == State::Done) EXPECT_EQ(Stars(cell), e.stars);
    }
    // Level 12 has to be missing with the road scrolled to its very top, otherwise it could just
    // be out of view.
    road->ScrollTo(road->maxScroll());
    EXPECT_NE(road->CellOf(11), nullptr);
    EXPECT_EQ(road->CellOf(12), nullptr) << "four levels past the one to play";
    road->ScrollTo(0);
    EXPECT_EQ(Stars(road->CellOf(1)), "***");
    EXPECT_EQ(Stars(road->CellOf(2)), "**.");
    road->Open(); // the level to play in the middle again
    // Level 7 sits in the middle of the view, below the header.
    const UiRect view = scene.Rect("Level Road/Content/Safe/Viewport");
    const UiRect header = scene.Rect("Level Road/Content/Safe/Header");
    const float middle = scene.Rect("Level Road/Content/Safe/Viewport").center().y;
    EXPECT_NEAR(road->CellOf(7)->object().GetBehaviour<RectTransform>()->screenRect().center().y,
                middle, 1);
    // Screen y grows upwards, so the view's top edge meets the header's lower edge. The header
    // ends at the safe area: 2340 - 132 = 2208 on the tall phone, 1280 on the other.
    EXPECT_NEAR(view.y + view.height, header.y, 1);
    EXPECT_NEAR(header.y + header.height, GetParam().height - GetParam().safeTop, 1);

    scene.Tap("Level Road/Content/Safe/Header/Close");
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "and goes on when it closes";
}

TEST_P(LevelRoad, ADragScrollsTheRoadWithTheFingerWithinItsEnds) {
    scene.Tap("Safe Area/HUD/Road");
    // The pointer moves in screen pixels and scroll() counts canvas units, so a drag of 100 units
    // has to be 100 * scale pixels on either screen.
    const float scale = scene.Find("Level Road")->GetBehaviour<RectTransform>()->scaleFactor();
    const float start = road->scroll();
    const Vector2 at = scene.Rect("Level Road/Content/Safe/Viewport").center();
    world.PointerDown(at);
    world.Step();
    world.PointerMove(at + Vector2(0, 100 * scale));
    world.Step();
    EXPECT_NEAR(road->scroll(), start - 100, 0.01f) << "a finger moving up pulls the road down";
    // Offsets are taken from the point of the press, not from the last move: 50 units below it
    // leaves the scroll at start + 50, whatever the finger did between.
    world.PointerMove(at + Vector2(0, -50 * scale));
    world.Step();
    EXPECT_NEAR(road->scroll(), start + 50, 0.01f);
    // Far more than the road's length, so the scroll must stop at maxScroll().
    world.PointerMove(at + Vector2(0, -5000 * scale));
    world.Step();
    EXPECT_FLOAT_EQ(road->scroll(), road->maxScroll()) << "the top of the road stops it";
    world.PointerUp(at + Vector2(0, -5000 * scale));
    world.Step();
    EXPECT_NE(road->CellOf(11), nullptr);
    EXPECT_EQ(road->CellOf(1), nullptr) << "the cells follow the levels in view";
    // ScrollTo() keeps to the same ends as a drag: -100 becomes 0.
    road->ScrollTo(-100);
    EXPECT_FLOAT_EQ(road->scroll(), 0);
    EXPECT_NE(road->CellOf(1), nullptr);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 7) << "a drag opens nothing";
}

TEST_P(LevelRoad, TheWinScreenOpensItAndALevelReachedIsPlayedFromIt) {
    GameC::Instance()->LevelEnd(true);
    // Gives the win screen time to come up before its button is tapped.
    world.StepSeconds(1.5);
    EXPECT_EQ(PlayerProgress::ReachedLevel(SLS::Data()->Game), 8) << "the win reached level 8";
    scene.Tap("Win Screen/Content/Card/Levels");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(road->CellOf(8)->state(), State::Current);
    EXPECT_EQ(road->CellOf(7)->state(), State::Done);
    EXPECT_NE(Stars(road->CellOf(7)), "...") << "the stars just won";
    // Level 8 is the highest reached, so 9 is refused, and the road stays open for the tap below.
    EXPECT_FALSE(road->OpenLevel(9)) << "not reached";
    // Level 2 may have no cell until the road is at its lower end, and its rectangle has to be
    // read after the scroll. The tap is written out because Tap() takes a path, while cells are
    // found by level.
    road->ScrollTo(0);
    const Vector2 at =
        road->CellOf(2)->object().GetBehaviour<RectTransform>()->screenRect().center();
    world.PointerDown(at);
    world.Step();
    world.PointerUp(at);
    world.Step();
    EXPECT_FALSE(Shown());
    // The level being played and the highest level reached are separate: the first drops to 2
    // while the second stays at 8.
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 2);
    world.StepSeconds(2);
    EXPECT_FALSE(scene.Find("Win Screen/Content")->activeSelf()) << "the win screen went";
    EXPECT_EQ(PlayerProgress::ReachedLevel(SLS::Data()->Game), 8) << "and nothing was lost";
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelRoad, ::testing::Values(kPhone, kTallPhone),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so "phone
                             // 720x1280" becomes "phone_720x1280".
                             std::string name = info.param.name;
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
