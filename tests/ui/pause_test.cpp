/*
 * Plays the pause panel and the settings panel against the game clock, in a small canvas described
 * as JSON. Either panel stops the game by bringing the time scale to 0, and time runs again only
 * when neither holds it, at the speed it had before. Input goes in as taps and key presses, and
 * the results are read from the panels, the time scale and the clock. Pausing works only inside a
 * level, so the fixture finishes loading level 1 before a test begins.
 */
#include "ScreensWorld.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "ui/PauseUI.h"
#include "ui/SettingsUI.h"

namespace {

// The HUD's pause button, the panel with its two buttons, and a settings gear.
const char* kPause = R"(
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "gear", "name": "Gear", "behaviours": [
      {"type": "RectTransform", "anchoredPosition": [-250, 500], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"id": "pb", "name": "PauseButton", "behaviours": [
      {"type": "RectTransform", "anchoredPosition": [250, 500], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"id": "Settings", "name": "Settings", "behaviours": [{"type": "RectTransform"},
      {"type": "SettingsUI", "settings": {"ref": "gear", "component": "Image"}}]},
    {"id": "pause", "name": "Pause", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "PauseUI", "hideOnInit": true, "content": {"ref": "pause/Content"},
       "pauseButton": {"ref": "pb", "component": "Button"},
       "resumeButton": {"ref": "pause/Content/Resume", "component": "Button"},
       "restartButton": {"ref": "pause/Content/Restart", "component": "Button"},
       "settings": {"ref": "Settings", "component": "SettingsUI"}}],
     "children": [{"name": "Content", "behaviours": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}],
      "children": [
        {"name": "Resume", "behaviours": [
          {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 100]},
          {"type": "Image"}, {"type": "Button"}]},
        {"name": "Restart", "behaviours": [
          {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100]},
          {"type": "Image"}, {"type": "Button"}]}]}]}]}
)";

class PauseTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartScene(kPause);
        // Comes before the first step, because level 1 starts loading during the steps below and
        // the restart test counts that first start too.
        RecordLoads();
        world->Step(2); // set up, then level 1 starts loading
        FinishLoad();
        world->Step();
    }
    // The result is dereferenced unchecked, so the path and the component must match the JSON
    // above.
    Kestrel::UI::PauseUI& Pause() { return *Get<Kestrel::UI::PauseUI>("Canvas/Pause"); }
    Kestrel::UI::SettingsUI& Settings() { return *Get<Kestrel::UI::SettingsUI>("Canvas/Settings"); }
    bool PanelShown() { return Find("Canvas/Pause/Content")->activeInHierarchy(); }
    // This is the scaled clock, which stands still at a time scale of 0 even though the world goes
    // on stepping.
    double GameTime() { return (*world)->clock().time; }
    // Takes two frames, one with the key down and one with it up. The release matters: without it
    // a second call would be a key still held, not a new press.
    void PressEscape() {
        world->KeyDown(Key::Escape);
        world->Step();
        world->KeyUp(Key::Escape);
        world->Step();
    }
};

TEST_F(PauseTest, ThePauseButtonStopsGameTimeAndResumeRunsItOnAtTheSpeedItHad) {
    // A speed other than 1 tells restoring the old speed apart from simply setting it to 1.
    Time::SetTimeScale(0.5f); // a slowed game keeps its speed through a pause
    world->Step();
    const double before = GameTime();
    Tap("Canvas/PauseButton");
    const double paused = GameTime();
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // A tap lasts two frames, and the pause set during the second does not shorten that frame. At
    // half speed the clock therefore gains 2 * 0.5 / 60, about 0.0167 seconds, before it stops.
    EXPECT_NEAR(paused - before, 2 * 0.5 / 60, 1e-9)
        << "the frames of the press and of the click run at the speed they began with";
    // Exact equality is meant here: a delta of 0 adds nothing, so even a tiny creep in the clock
    // over the 30 frames would fail.
    for (int frame = 1; frame <= 30; ++frame) {
        world->Step();
        ASSERT_EQ(GameTime(), paused) << "frame " << frame << " of the pause";
        ASSERT_EQ(Time::deltaTime(), 0) << "frame " << frame;
    }
    Tap("Canvas/Pause/Content/Resume");
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    for (int frame = 1; frame <= 3; ++frame) {
        // Read afresh for each frame, so that every step on its own must add 0.5 / 60, about
        // 0.0083 seconds.
        const double t = GameTime();
        world->Step();
        EXPECT_NEAR(GameTime() - t, 0.5 / 60, 1e-9) << "frame " << frame << " after resuming";
    }
}

TEST_F(PauseTest, EscapeOpensThePanelAndClosesItAgain) {
    // The key is driven by hand instead of through PressEscape so that the panel can be checked in
    // the frame of the press, while the key is held and after its release. Only the press may
    // toggle it.
    world->KeyDown(Key::Escape);
    world->Step();
    EXPECT_TRUE(PanelShown()) << "in the frame of the key";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    world->Step(5);
    world->KeyUp(Key::Escape);
    world->Step();
    EXPECT_TRUE(PanelShown()) << "holding or letting go of the key changes nothing";
    world->KeyDown(Key::Escape);
    world->Step();
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    world->KeyUp(Key::Escape);
    world->Step();
    PressEscape();
    EXPECT_TRUE(PanelShown()) << "and again";
}

TEST_F(PauseTest, TheOpenSettingsPanelHoldsTheGameAndEscapeFoldsItInFirst) {
    Tap("Canvas/Gear");
    EXPECT_TRUE(Settings().settingsOpened);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "an open settings panel stops the game";
    EXPECT_FALSE(PanelShown()) << "without the pause panel";
    // Kept to the end of the test: the clock must equal it while the settings are open and pass it
    // once both panels are closed.
    const double held = GameTime();
    world->Step(20);
    EXPECT_EQ(GameTime(), held);

    Tap("Canvas/PauseButton"); // both hold the game now
    EXPECT_TRUE(PanelShown());
    // Each press closes one panel, the pause panel before the settings. The time scale must stay 0
    // after the first, because closing one panel may not release the other's hold.
    PressEscape();
    EXPECT_FALSE(PanelShown()) << "Escape first closes the pause panel";
    EXPECT_TRUE(Settings().settingsOpened);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the settings still hold the game";
    PressEscape();
    EXPECT_FALSE(Settings().settingsOpened) << "then the settings panel";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    world->Step();
    EXPECT_GT(GameTime(), held);
}

TEST_F(PauseTest, NoPauseOutsideALevelAndTheEndOfALevelLetsGoOfEveryHold) {
    Tap("Canvas/Gear");
    Tap("Canvas/PauseButton");
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    // No frame is stepped between this call and the checks below, so both holds must be released
    // and the pause button hidden within the call itself. The settings panel stays open but no
    // longer holds time.
    GameC::Instance()->LevelEnd(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the end screen plays in running time";
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Find("Canvas/PauseButton")->activeSelf()) << "no pause button over an end screen";
    EXPECT_TRUE(Settings().settingsOpened);
    PressEscape();
    EXPECT_FALSE(Settings().settingsOpened) << "Escape folds the settings in";
    PressEscape();
    EXPECT_FALSE(PanelShown()) << "then does nothing between levels";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    Tap("Canvas/Gear");
    ASSERT_TRUE(Settings().settingsOpened);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the settings open between levels hold nothing";
    // Folds the settings in again before the next level; left open, they would take the Escape
    // press that is meant to open the pause panel there.
    Tap("Canvas/Gear");

    // The load has to finish and a frame has to pass before the pause button is back and Escape
    // can pause again.
    GameC::Instance()->NextLevel();
    FinishLoad();
    world->Step();
    EXPECT_TRUE(Find("Canvas/PauseButton")->activeSelf());
    PressEscape();
    EXPECT_TRUE(PanelShown()) << "the next level can be paused";
}

TEST_F(PauseTest, RestartFromThePanelResumesAndRestartsTheLevel) {
    Tap("Canvas/PauseButton");
    Tap("Canvas/Pause/Content/Restart");
    // The first 1 is the start from SetUp and the second comes from the restart, which must start
    // the same level again and not the next one.
    EXPECT_EQ(starts, (std::vector<int>{1, 1}));
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

} // namespace
