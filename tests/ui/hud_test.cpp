/*
 * Tests the displays that stay up during play and the loading displays: level label, restart
 * button, coin and arrow counters, scene fader, frame counter and loading text. The first three
 * tests run in the full flow world, where loads and stored values drive the displays; the last two
 * need just one text in a small world with its own frame length. Texts begin as "as designed", so
 * a check can tell "not written yet" from a written value. A load stays open until the test calls
 * FinishLoad, which makes the time before and after it observable.
 */
#include "ScreensWorld.h"

#include "platform/ui/Ui.h"

namespace {

// The counters refer to the Text on their own object, while the level display refers to its
// children. The fader is authored at opacity 0.25, which is neither covered nor clear, so both
// states have to be set by the code under test.
const char* kHud = R"(
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Level", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "LevelUI", "levelFormat": "LEVEL {0}",
       "levelText": {"ref": "level/Label", "component": "Text"},
       "restartButton": {"ref": "level/Restart", "component": "Button"}}],
     "id": "level", "children": [
      {"name": "Label", "behaviours": [{"type": "RectTransform"}, {"type": "Text", "text": "as designed"}]},
      {"name": "Restart", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [250, 500], "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "Button"}]}]},
    {"id": "coins", "name": "Coins", "behaviours": [{"type": "RectTransform"},
      {"type": "Text", "text": "as designed"},
      {"type": "CoinsUI", "coinsText": {"ref": "coins", "component": "Text"}}]},
    {"id": "arrows", "name": "Arrows", "behaviours": [{"type": "RectTransform"},
      {"type": "Text", "text": "as designed"},
      {"type": "ArrowsUI", "arrowsText": {"ref": "arrows", "component": "Text"}}]},
    {"name": "Fader", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0.1, 0.2, 0.3, 0.25], "raycastTarget": false},
      {"type": "SceneFaderUI", "fadeTime": 0.5}]}]}
)";

// Has no SetUp of its own: each test calls StartScene, because one of them needs a saved document
// in place before the scene loads.
class HudTest : public ScreensTest {
protected:
    std::string Label(const char* path) { return Get<Text>(std::string("Canvas/") + path)->text; }
    bool RestartOn() { return Get<Button>("Canvas/Level/Restart")->interactable; }
    Color Cover() { return Get<Image>("Canvas/Fader")->color; }
    // Returns a reference to the live stored value, so SetValue on it notifies the counters.
    StoredValue<int>& Coins() { return SLS::Data()->Game.Coins; }
    StoredValue<int>& Arrows() { return SLS::Data()->Game.Arrows; }
};

// Walks through three loads: the first one, a restart by tap, and a jump to another level. The
// label changes when a load finishes, the button already when it starts.
TEST_F(HudTest, TheLevelLabelWaitsForTheFirstLoadAndRestartIsOffWhileALevelLoads) {
    StartScene(kHud);
    // Subscribed before the first frame, so that the start of level 1 is recorded as well.
    RecordLoads();
    world->Step(2); // OnInitComplite, then level 1 starts loading
    EXPECT_EQ(starts, std::vector<int>{1});
    EXPECT_EQ(Label("Level/Label"), "as designed");
    EXPECT_FALSE(RestartOn());
    world->Step(5);
    EXPECT_EQ(Label("Level/Label"), "as designed") << "no number before the level has loaded";
    FinishLoad();
    EXPECT_EQ(Label("Level/Label"), "LEVEL 1");
    EXPECT_TRUE(RestartOn());

    world->Step();
    Tap("Canvas/Level/Restart");
    EXPECT_EQ(starts, (std::vector<int>{1, 1})) << "the same level again";
    EXPECT_FALSE(RestartOn()) << "off from the start of loading";
    // The button is off, so this tap must not add a third start to the two recorded.
    Tap("Canvas/Level/Restart");
    EXPECT_EQ(starts.size(), 2u) << "a press while loading does nothing";
    FinishLoad();
    EXPECT_TRUE(RestartOn());

    // 12 lies beyond the provider's 10 levels, so the label is shown to use the stored number and
    // not one wrapped to the levels that exist.
    SLS::Data()->Game.Level.SetValue(12);
    GameC::Instance()->LoadLevel();
    EXPECT_EQ(Label("Level/Label"), "LEVEL 1") << "kept while loading";
    FinishLoad();
    EXPECT_EQ(Label("Level/Label"), "LEVEL 12") << "the stored number, as it is";
}

// Starts from saved values and then changes them. The counters are written without any load being
// finished, unlike the level label.
TEST_F(HudTest, TheCountersFollowTheStoredValuesFromTheSavedDocumentOn) {
    StartScene(kHud, R"({"Game":{"Level":{"value":3},"Coins":{"value":42},"Arrows":{"value":7}}})");
    world->Step();
    EXPECT_EQ(Label("Coins"), "as designed") << "set up one frame after start-up";
    world->Step();
    EXPECT_EQ(Label("Coins"), "42");
    EXPECT_EQ(Label("Arrows"), "7");

    // Overwrites the label behind the counter's back: a needless rewrite of 42 would replace
    // "untouched" and be noticed.
    Get<Text>("Canvas/Coins")->SetText("untouched");
    Coins().SetValue(42);
    EXPECT_EQ(Label("Coins"), "untouched") << "an equal value raises no change";
    struct Case {
        // A large number must appear without digit grouping, and negative and zero values as plain
        // text.
        int value;
        const char* text;
    } cases[] = {{43, "43"}, {1234567, "1234567"}, {-3, "-3"}, {0, "0"}};
    for (const Case& c : cases) {
        Coins().SetValue(c.value);
        Arrows().SetValue(c.value);
        EXPECT_EQ(Label("Coins"), c.text);
        EXPECT_EQ(Label("Arrows"), c.text);
    }
}

// Checks the cover from the first frame, through one full uncovering, and then with a restart that
// interrupts an uncovering.
TEST_F(HudTest, TheFaderCoversAtOnceAndUncoversOverItsFadeTimeAfterEachLoad) {
    StartScene(kHud);
    world->Step();
    EXPECT_FLOAT_EQ(Cover().a, 1) << "opaque from the first frame";
    EXPECT_FLOAT_EQ(Cover().r, 0.1f) << "the colour is kept";
    world->Step(10);
    EXPECT_FLOAT_EQ(Cover().a, 1) << "until the first level has loaded";
    FinishLoad();
    float last = 1;
    // Opacity must fall in each of frames 1 to 29 and stay above 0; frame 30 ends the 0.5 s fade.
    for (int frame = 1; frame < 30; ++frame) {
        world->Step();
        ASSERT_LT(Cover().a, last) << "frame " << frame;
        ASSERT_GT(Cover().a, 0) << "frame " << frame;
        last = Cover().a;
    }
    world->Step();
    EXPECT_FLOAT_EQ(Cover().a, 0) << "0.5 s after the load";
    EXPECT_FLOAT_EQ(Cover().b, 0.3f);

    GameC::Instance()->RestartLevel();
    EXPECT_FLOAT_EQ(Cover().a, 1) << "a restart covers at once";
    FinishLoad();
    // The uncovering has 20 of its 30 frames left when the restart comes. The 40 frames after it
    // would let it finish, had it not been cancelled.
    world->Step(10);
    GameC::Instance()->RestartLevel(); // a restart while the cover is fading away
    world->Step(40);
    EXPECT_FLOAT_EQ(Cover().a, 1) << "the old fade must not uncover the loading level";
    FinishLoad();
    world->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Cover().a, 0);
}

// A world of its own frame length, with one text driven by `behaviour`.
struct TimedLabel {
    // `behaviour` is put on the same object as the text, whose id "t" is what the behaviour's
    // references name. `dt` is the length of a frame in seconds.
    TimedLabel(double dt, const std::string& behaviour) : w(1, dt) {
        w.LoadJson(R"({"objects": [{"id": "t", "name": "Label", "behaviours": [
            {"type": "Text", "text": "as designed"}, )" +
                   behaviour + "]}]}");
        label = w->scenes().GetSceneAt(0)->GetRootObjects().front();
    }
    // Within this struct the method's name hides the Text type, hence the `::Text` here.
    std::string Text() { return label->GetBehaviour<::Text>()->text; }
    TestWorld w;
    SceneObject* label = nullptr;
};

// The text is written in frames 5 and 9, four frames apart. At 0.25 s those make 1.0 s; at 0.3 s
// they make 1.2 s, as three would give just 0.9. Both show "4": the frames counted, not divided by
// the time.
TEST(FPSCounter, CountsTheFramesOfEachWindowOfAtLeastOneSecond) {
    for (double dt : {0.25, 0.3}) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        TimedLabel l(dt,
                     R"({"type": "FPSCounter", "counterText": {"ref": "t", "component": "Text"}})");
        l.w.Step(4);
        EXPECT_EQ(l.Text(), "as designed") << "the first window is not over";
        l.w.Step();
        EXPECT_EQ(l.Text(), "4");
        l.label->GetBehaviour<::Text>()->SetText("between windows");
        l.w.Step(3);
        EXPECT_EQ(l.Text(), "between windows") << "written once per window";
        l.w.Step();
        EXPECT_EQ(l.Text(), "4") << "the next window, without overlap";
    }
}

// The dots at frame n are floor(n * 0.25 * speed) modulo 4. At speed 2, frame 6 gives 3 and frame
// 8 wraps to 0. At speed -1, frame 1 gives floor(-0.25) = -1, which wraps to 3, and frame 5 gives
// 2.
TEST(LoadingScreen, StepsThroughTheDotsAtItsSpeed) {
    struct Case {
        const char* speed;
        std::vector<int> dots; // at frames 1, 2, ... of 0.25 s
    } cases[] = {
        {"1", {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0}},
        {"2", {0, 1, 1, 2, 2, 3, 3, 0, 0, 1}},
        {"0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"-1", {3, 3, 3, 3, 2, 2, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("dotsSpeed ") + c.speed);
        TimedLabel l(0.25, std::string(R"({"type": "LoadingScreen", "dotsSpeed": )") + c.speed +
                               R"(, "loadingTMP": {"ref": "t", "component": "Text"}})");
        for (size_t frame = 0; frame < c.dots.size(); ++frame) {
            l.w.Step();
            ASSERT_EQ(l.Text(), "Loading" + std::string(size_t(c.dots[frame]), '.'))
                << "frame " << frame + 1;
        }
    }
    // No speed is set here. One dot after four frames matches the row for speed 1, where frame 8
    // has two, so the text would change if it went on while inactive.
    TimedLabel hidden(0.25, R"({"type": "LoadingScreen", "loadingText": "Wait",
                                "loadingTMP": {"ref": "t", "component": "Text"}})");
    hidden.w.Step(4);
    EXPECT_EQ(hidden.Text(), "Wait.");
    hidden.label->SetActive(false);
    hidden.w.Step(4);
    EXPECT_EQ(hidden.Text(), "Wait.") << "it animates only while active";
}

} // namespace
