/*
 * Drives the win and lose screens through whole level endings in a headless world and checks what
 * a player would see, hear and be able to press. The JSON scene is loaded in SetUp, a test then
 * boots the game past its first load, and an ending raised on the game controller reaches the
 * screens by way of the menu. Time moves by stepped frames, 30 of them to a half-second fade, so
 * the checks fall on exact frames. Taps go through the pointer, and the level starts and sounds
 * recorded by the base fixture show what each tap caused.
 */
#include "ScreensWorld.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/WinUI.h"

namespace {

// A win screen and a lose screen hidden at start, a third screen that is not,
// two win effects and the menu that shows the screens.
const char* kScreens = R"(
  {"id": "fx1", "name": "Fx1", "behaviours": [{"type": "ParticleSystem",
    "main": {"duration": 0.2, "looping": false, "playOnAwake": false, "startLifetime": {"constant": 0.2}},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 5}]}}]},
  {"id": "fx2", "name": "Fx2", "behaviours": [{"type": "ParticleSystem",
    "main": {"duration": 0.2, "looping": false, "playOnAwake": false, "startLifetime": {"constant": 0.2}},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 5}]}}]},
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "win", "name": "Win", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"},
      {"type": "WinUI", "hideOnInit": true, "content": {"ref": "win/Content"},
       "continueButton": {"ref": "win/Content/Continue", "component": "Button"},
       "effects": [{"ref": "fx1", "component": "ParticleSystem"}, {"ref": "fx2", "component": "ParticleSystem"}]}],
     "children": [{"name": "Content", "behaviours": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "Continue", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100]},
        {"type": "Image"}, {"type": "Button"}]}]}]},
    {"id": "lose", "name": "Lose", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"},
      {"type": "LoseUI", "hideOnInit": true, "content": {"ref": "lose/Content"},
       "restartButton": {"ref": "lose/Content/Restart", "component": "Button"}}],
     "children": [{"name": "Content", "behaviours": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "Restart", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100]},
        {"type": "Image"}, {"type": "Button"}]}]}]},
    {"id": "plain", "name": "Plain", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"},
      {"type": "LoseUI", "content": {"ref": "plain/Content"},
       "restartButton": {"ref": "plain/Content/Restart", "component": "Button"}}],
     "children": [{"name": "Content", "behaviours": [{"type": "RectTransform"}],
      "children": [{"name": "Restart", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "Button", "interactable": true}]}]}]}]},
  {"name": "Menu", "behaviours": [{"type": "MenuUI",
    "winUI": {"ref": "win", "component": "WinUI"}, "loseUI": {"ref": "lose", "component": "LoseUI"}}]}
)";

// Loads the scene for each test but does not step it, so a test can watch the very first frames or
// call Boot to skip them. The short lookups put "Canvas/" in front of the paths they are given.
class EndScreensTest : public ScreensTest {
protected:
    // The base SetUp runs first, since StartScene builds on the flow fixture. No saved document is
    // passed, so the tests begin at level 1.
    void SetUp() override {
        ScreensTest::SetUp();
        StartScene(kScreens);
    }
    // Start-up, the first level loaded and the start-up fades over.
    void Boot() {
        // Two frames are needed: the screens subscribe in the first and the game initialises in
        // the second. The load can be completed only after that, because it has to have been
        // requested.
        world->Step(2);
        FinishLoad();
        // 40 frames outlast the 30-frame start-up fade, so no old fade is running when a test ends
        // a level.
        world->Step(40);
        // Recording begins last so that the start of level 1 is left out: after one Continue,
        // `starts` holds just {2}.
        RecordLoads();
    }
    // The object that is switched on and off; the screen above it stays in place and carries the
    // fade.
    SceneObject* Content(const char* screen) {
        return Find(std::string("Canvas/") + screen + "/Content");
    }
    // Reads the group on the screen itself, not on its content, so the opacity can be checked
    // after the content has gone off.
    float Alpha(const char* screen) {
        return Get<CanvasGroup>(std::string("Canvas/") + screen)->alpha;
    }
    // Takes the path below the canvas, screen name included, unlike Content and Alpha, which take
    // the screen's name alone.
    Button* ButtonOf(const char* path) { return Get<Button>(std::string("Canvas/") + path); }
    // Ends the level on the controller instead of calling a screen, so the menu's choice between
    // the two screens is tested too.
    void End(bool won) { GameC::Instance()->LevelEnd(won); }
};

// Follows the start-up hide frame by frame. Opacity drops to 0 in the initialising frame, yet the
// content stays active until the 0.5 s fade is over, so the two are checked separately.
TEST_F(EndScreensTest, AtStartUpAHiddenScreenTurnsInvisibleAtOnceAndGoesOffAfterItsFade) {
    world->Step(); // first frame: the screens subscribe
    EXPECT_FLOAT_EQ(Alpha("Win"), 1) << "as authored until the game initialises";
    world->Step(); // OnInitComplite
    for (const char* screen : {"Win", "Lose"}) {
        SCOPED_TRACE(screen);
        EXPECT_FLOAT_EQ(Alpha(screen), 0);
        EXPECT_TRUE(Content(screen)->activeSelf()) << "switched off when the fade ends";
    }
    // The buttons are off from the initialising frame on, although their content is still active
    // for the length of the fade.
    EXPECT_FALSE(ButtonOf("Win/Content/Continue")->interactable);
    EXPECT_FALSE(ButtonOf("Lose/Content/Restart")->interactable);
    // Frames 1 to 29 after the initialising one; the step after the loop is the 30th, and 30/60 s
    // is 0.5 s.
    for (int frame = 1; frame < 30; ++frame) {
        world->Step();
        ASSERT_TRUE(Content("Win")->activeSelf()) << "frame " << frame << " of the fade";
        ASSERT_FLOAT_EQ(Alpha("Win"), 0) << "invisible all through";
    }
    world->Step(); // 0.5 s after the initialising frame
    EXPECT_FALSE(Content("Win")->activeSelf());
    EXPECT_FALSE(Content("Lose")->activeSelf());

    // Without hideOnInit: content on, transparent, its button as the editor left it.
    EXPECT_TRUE(Content("Plain")->activeSelf());
    // The third screen is transparent too, but its content and button are left alone, which sets
    // it apart from the two that hide at start.
    EXPECT_FLOAT_EQ(Alpha("Plain"), 0);
    EXPECT_TRUE(ButtonOf("Plain/Content/Restart")->interactable);
}

// Checks what changes within the LevelEnd call itself, before any frame is stepped, and then the
// fade-in over the next 30 frames.
TEST_F(EndScreensTest, WinningShowsOnlyTheWinScreenAtFullOpacityHalfASecondLater) {
    Boot();
    End(true);
    // Content, button, effects and sound are all expected at once, while the opacity still reads
    // 0.
    EXPECT_TRUE(Content("Win")->activeSelf());
    EXPECT_FALSE(Content("Lose")->activeSelf());
    EXPECT_TRUE(ButtonOf("Win/Content/Continue")->interactable);
    EXPECT_TRUE(Get<ParticleSystem>("Fx1")->isPlaying());
    EXPECT_TRUE(Get<ParticleSystem>("Fx2")->isPlaying());
    EXPECT_EQ(Played(SoundEffect::Win), 1);
    EXPECT_EQ(Played(SoundEffect::Lose), 0);
    float last = Alpha("Win");
    EXPECT_FLOAT_EQ(last, 0);
    // Comparing with the previous frame demands a strict rise: a fade that stalls or jumps to 1
    // before frame 30 fails here.
    for (int frame = 1; frame < 30; ++frame) {
        world->Step();
        ASSERT_GT(Alpha("Win"), last) << "frame " << frame;
        ASSERT_LT(Alpha("Win"), 1) << "frame " << frame;
        last = Alpha("Win");
    }
    world->Step();
    EXPECT_FLOAT_EQ(Alpha("Win"), 1) << "0.5 s after the level ended";
    EXPECT_FLOAT_EQ(Alpha("Lose"), 0);
}

// Covers one press from the click to the end of the fade-out, with a second press in between that
// must not start another level.
TEST_F(EndScreensTest, ContinueLoadsTheNextLevelOncePerPressAndCannotBePressedDuringTheFade) {
    Boot();
    End(true);
    world->StepSeconds(0.5);
    // The frames of the fade-out are counted from the end of this tap, whose last frame handles
    // the release.
    Tap("Canvas/Win/Content/Continue");
    EXPECT_EQ(starts, std::vector<int>{2});
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 2);
    EXPECT_FALSE(ButtonOf("Win/Content/Continue")->interactable) << "off at once";
    Tap("Canvas/Win/Content/Continue"); // while it fades out
    EXPECT_EQ(starts, std::vector<int>{2}) << "a second press does nothing";
    // The second tap already took two frames, so 2 + 27 = 29 and the content must still be on; one
    // more step makes 30.
    world->Step(27);
    EXPECT_TRUE(Content("Win")->activeSelf()) << "29 frames after the press";
    EXPECT_GT(Alpha("Win"), 0);
    world->Step();
    EXPECT_FALSE(Content("Win")->activeSelf()) << "30 frames, 0.5 s, after the press";
    EXPECT_FLOAT_EQ(Alpha("Win"), 0);
}

// Runs the loss twice, since a screen that was hidden by its own button has to come back complete:
// content, button, sound and opacity.
TEST_F(EndScreensTest, LosingShowsTheLoseScreenEachTimeAndRestartKeepsTheLevel) {
    Boot();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        End(false);
        EXPECT_TRUE(Content("Lose")->activeSelf());
        EXPECT_FALSE(Content("Win")->activeSelf());
        EXPECT_TRUE(ButtonOf("Lose/Content/Restart")->interactable);
        EXPECT_EQ(Played(SoundEffect::Lose), attempt);
        world->StepSeconds(0.5);
        EXPECT_FLOAT_EQ(Alpha("Lose"), 1);
        Tap("Canvas/Lose/Content/Restart");
        // Each restart adds one start, so the size equals the attempt number, and the last entry
        // stays at level 1.
        EXPECT_EQ(starts.size(), size_t(attempt));
        EXPECT_EQ(starts.back(), 1) << "the same level again";
        // 0.6 s is 36 frames, past the 30-frame fade-out, so the next attempt starts with the
        // screen off.
        world->StepSeconds(0.6);
        EXPECT_FALSE(Content("Lose")->activeSelf());
    }
    EXPECT_FALSE(Get<ParticleSystem>("Fx1")->isPlaying()) << "losing plays no win effect";
}

// Wins twice and clears the effects in between, so that the second playback cannot be a remainder
// of the first.
TEST_F(EndScreensTest, TheWinEffectsPlayEveryTimeTheScreenIsShown) {
    Boot();
    End(true);
    world->StepSeconds(1);
    ParticleSystem* fx1 = Get<ParticleSystem>("Fx1");
    ParticleSystem* fx2 = Get<ParticleSystem>("Fx2");
    for (ParticleSystem* fx : {fx1, fx2}) {
        // Clearing as well as stopping leaves no particles alive; isPlaying must read false here
        // or the checks after the second win would prove nothing.
        fx->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        ASSERT_FALSE(fx->isPlaying());
    }
    Tap("Canvas/Win/Content/Continue");
    // The second level is loaded and a full second passes, so the first fade-out is over before
    // the next win, unlike in the test below.
    FinishLoad();
    world->StepSeconds(1);
    End(true); // the next level won
    EXPECT_TRUE(fx1->isPlaying());
    EXPECT_TRUE(fx2->isPlaying());
    // The count runs from the start of the world: one sound for each of the two wins.
    EXPECT_EQ(Played(SoundEffect::Win), 2);
}

// Two fades overlap here. Showing the screen has to cancel the fade-out or its ending, which would
// otherwise switch the content off under the new one.
TEST_F(EndScreensTest, AScreenShownWhileItFadesOutStaysShown) {
    Boot();
    End(true);
    world->StepSeconds(0.5);
    Tap("Canvas/Win/Content/Continue");
    // 10 of the fade-out's 30 frames have passed, so the screen is part transparent when it is
    // shown again.
    world->Step(10);
    End(true); // the next level ended before the old fade was over
    // One second covers both the 20 frames the old fade had left and the 30 of the new one.
    world->StepSeconds(1);
    EXPECT_TRUE(Content("Win")->activeSelf()) << "the old fade must not switch it off";
    EXPECT_FLOAT_EQ(Alpha("Win"), 1);
    EXPECT_TRUE(ButtonOf("Win/Content/Continue")->interactable);
}

// Checks the menu's static instance against the object in the scene, and that an unset reference
// reads as null. The scene names no joystick, so that reference stays empty.
TEST_F(EndScreensTest, MenuFindsItsPartsAndSaysWhenAScreenIsMissing) {
    Boot();
    Kestrel::UI::MenuUI* menu = Kestrel::UI::MenuUI::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, Get<Kestrel::UI::MenuUI>("Menu"));
    EXPECT_EQ(menu->joystick.get(), nullptr);
    // With the lose screen destroyed the menu's reference has no target. The loss must then end in
    // a logged error and not in a crash.
    SceneObject* lose = Find("Canvas/Lose");
    (*world)->Destroy(*lose);
    world->Step();
    End(false);
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "MenuUI: no loseUI to show"));
}

} // namespace
