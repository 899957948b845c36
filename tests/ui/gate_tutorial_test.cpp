/*
 * Presses a finger in a level with fire and ice gates and follows which tutorial card is active,
 * frame by frame. Scene() decides which gates exist, Open() loads level 1, and Press() gives the
 * input that the cards wait for. A level's start makes the cards due again, and its end takes them
 * away.
 */
#include "ScreensWorld.h"

#include "platform/ui/Ui.h"
#include "ui/GateTutorialUI.h"

namespace {

// The cards, and gates of the kinds a level holds ("fire", "ice").
std::string Scene(bool fire, bool ice) {
    std::string s;
    if (fire)
        s +=
            R"({"name": "Fire", "tag": "FireBooster", "behaviours": [{"type": "BoosterParticles"}]},)";
    if (ice)
        s +=
            R"({"name": "Ice", "tag": "IceBooster", "behaviours": [{"type": "BoosterParticles"}]},)";
    return s +
           R"({"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"id": "g", "name": "Cards", "behaviours": [{"type": "RectTransform"},
        {"type": "GateTutorialUI", "fireCard": {"ref": "g/Fire"}, "fireLevel": 1, "iceCard": {"ref": "g/Ice"},
         "iceLevel": 1, "showTime": 1.0}],
       "children": [{"name": "Fire", "behaviours": [{"type": "RectTransform"}]},
                    {"name": "Ice", "behaviours": [{"type": "RectTransform"}]}]}]})";
}

class GateTutorialTest : public ScreensTest {
protected:
    void Open(bool fire, bool ice) {
        StartScene(Scene(fire, ice));
        world->Step(2);
        FinishLoad(); // level 1
        world->Step();
    }
    // Gives "F", "I", "FI" or an empty string, so one comparison also catches both cards showing
    // at once.
    std::string Shown() {
        return std::string(Find("Canvas/Cards/Fire")->activeSelf() ? "F" : "") +
               (Find("Canvas/Cards/Ice")->activeSelf() ? "I" : "");
    }
    // Steps once with the finger down and not after the release, so a check right after Press()
    // sees the frame of the press. The release is left for the caller's next step.
    void Press() {
        world->PointerDown({360, 300});
        world->Step();
        world->PointerUp({360, 300});
    }
};

TEST_F(GateTutorialTest, TheFirstPressBringsTheFireCardForItsTimeThenTheIceCard) {
    Open(true, true);
    world->Step(30);
    EXPECT_EQ(Shown(), "") << "nothing before the player's first press";
    Press();
    EXPECT_EQ(Shown(), "F") << "in the frame of the press";
    // The press was frame 1. The fire card holds frames 1 to 60 and the ice card 61 to 120, so
    // each has its full second and no empty frame lies between them.
    for (int frame = 2; frame <= 60; ++frame) { // 1 s: 60 frames
        world->Step();
        ASSERT_EQ(Shown(), "F") << "frame " << frame;
    }
    world->Step();
    EXPECT_EQ(Shown(), "I") << "the ice card follows at once";
    world->Step(59);
    EXPECT_EQ(Shown(), "I");
    world->Step();
    EXPECT_EQ(Shown(), "");
    Press();
    world->Step(5);
    EXPECT_EQ(Shown(), "") << "each card once a level";

    GameC::Instance()->RestartLevel();
    FinishLoad();
    Press();
    EXPECT_EQ(Shown(), "F") << "a restart of the level shows them again";
    GameC::Instance()->LevelEnd(false);
    EXPECT_EQ(Shown(), "") << "gone with the end of the level";
}

// With no fire gate the ice card comes in the frame of the press, without waiting out the fire
// card's second.
TEST_F(GateTutorialTest, ALevelShowsOnlyTheCardsOfTheGatesItHolds) {
    Open(false, true);
    Press();
    EXPECT_EQ(Shown(), "I");
    GameC::Instance()->NextLevel(); // level 2 is no level of either card
    FinishLoad();
    Press();
    world->Step();
    EXPECT_EQ(Shown(), "");
}

} // namespace
