/*
 * Exercises the tester panel by tapping its real buttons in a small canvas: open it, type a level
 * number, press load. An accepted number closes the panel and goes through the same level mapping
 * as normal play, while a refused one leaves the panel, the text, the stored level and the
 * provider untouched. The fixture finishes the start-up load before it begins recording, so the
 * recorded starts belong to the test's own taps.
 */
#include "flow/LevelsController.h"
#include "flow/QAConsole.h"
#include "flow/TesterTools.h"
#include "platform/ui/Ui.h"
#include "ui/ScreensWorld.h"

namespace {

// The toggle button, and the panel (hidden at start) with the field and the load button.
const char* kConsole = R"(
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "qa", "name": "QA", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "QAConsole",
       "showQAConsoleButton": {"ref": "qa/Toggle", "component": "Button"},
       "qaPanel": {"ref": "qa/Panel"},
       "levelInputField": {"ref": "qa/Panel/Field", "component": "InputField"},
       "loadLevelButton": {"ref": "qa/Panel/Load", "component": "Button"}}],
     "children": [
      {"name": "Toggle", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [300, -560], "sizeDelta": [96, 96]},
        {"type": "Image"}, {"type": "Button"}]},
      {"name": "Panel", "active": false, "behaviours": [{"type": "RectTransform", "sizeDelta": [600, 300]}],
       "children": [
        {"name": "Field", "behaviours": [
          {"type": "RectTransform", "anchoredPosition": [0, 60], "sizeDelta": [400, 90]},
          {"type": "Image"}, {"type": "InputField"}]},
        {"name": "Load", "behaviours": [
          {"type": "RectTransform", "anchoredPosition": [0, -80], "sizeDelta": [300, 100]},
          {"type": "Image"}, {"type": "Button"}]}]}]}]}
)";

class QAConsoleTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartScene(kConsole);
        world->Step(2);
        // The start-up load is completed before RecordLoads, which is why the refusal test can
        // expect an empty list of starts.
        FinishLoad();
        RecordLoads();
        provider = dynamic_cast<FakeLevelProvider*>(LevelsController::Instance()->levelProvider());
        ASSERT_NE(provider, nullptr);
    }
    // The panel's own active flag and the console's isOpen are read separately, so the tests catch
    // the two drifting apart.
    bool PanelShown() { return Find("Canvas/QA/Panel")->activeSelf(); }
    bool IsOpen() { return Get<QAConsole>("Canvas/QA")->isOpen; }
    void Type(const std::string& text) { Get<InputField>("Canvas/QA/Panel/Field")->SetText(text); }
    int Level() { return SLS::Data()->Game.Level.Value(); }
    FakeLevelProvider* provider = nullptr;
};

TEST_F(QAConsoleTest, TheToggleButtonShowsAndHidesThePanel) {
    EXPECT_FALSE(PanelShown());
    Tap("Canvas/QA/Toggle");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(IsOpen());
    Tap("Canvas/QA/Toggle");
    EXPECT_FALSE(PanelShown()) << "a second press hides it again";
    EXPECT_FALSE(IsOpen());
}

TEST_F(QAConsoleTest, ALevelNumberIsStoredAndLoadedThroughTheLevelMapping) {
    struct Case {
        const char* typed;
        // For typed "11", the start event carries 11, the skip stores 12, and scene 2 is loaded,
        // so the three numbers differ. The other rows show that surrounding blanks and a leading
        // plus sign are accepted.
        int stored, started, scene;
    } cases[] = {
        {"7", 7, 7, 7},
        {"11", 12, 11, 2}, // past the ten scenes: 11 falls on scene 1 and is skipped
        {"  3\t", 3, 3, 3},
        {"+4", 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        starts.clear();
        // An accepted number closes the panel, so each case has to open it again.
        Tap("Canvas/QA/Toggle");
        ASSERT_TRUE(PanelShown());
        Type(c.typed);
        Tap("Canvas/QA/Panel/Load");
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(starts, std::vector<int>{c.started});
        EXPECT_EQ(Level(), c.stored);
        // The provider's list is not cleared between cases and still holds the start-up load, so
        // the last entry is the one to compare.
        EXPECT_EQ(provider->loads.back(), c.scene);
        FinishLoad();
    }
}

TEST_F(QAConsoleTest, TextAndNumbersBelowOneAreRefusedAndThePanelStaysOpen) {
    // Opened once for the whole loop: a refusal must leave the panel open for the next text.
    Tap("Canvas/QA/Toggle");
    const size_t loads = provider->loads.size();
    // Covers words, empty text, trailing letters, numbers below one, a doubled sign, a blank
    // between digits, and a value too large for a 32-bit int, which must not wrap into a valid
    // level.
    for (const char* typed : {"abc", "", "7a", "0", "-3", "+-2", "3 4", "99999999999"}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        Type(typed);
        Tap("Canvas/QA/Panel/Load");
        EXPECT_TRUE(PanelShown());
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Get<InputField>("Canvas/QA/Panel/Field")->text, typed) << "the text stays";
        EXPECT_EQ(Level(), 1);
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(provider->loads.size(), loads);
    }
    EXPECT_TRUE(world->LogContains(LogLevel::Warning, "\"-3\" is not a level number"));
}

// Offered takes its two conditions as arguments, so every build can check the rule without a
// world; either one is enough.
TEST(TesterTools, TheConsoleIsOfferedInDevelopmentBuildsOrWhenAskedFor) {
    EXPECT_TRUE(TesterTools::Offered(true, false));
    EXPECT_TRUE(TesterTools::Offered(false, true));
    EXPECT_FALSE(TesterTools::Offered(false, false)) << "a release build run without --qa";
#ifdef VOLLEY_DEV_BUILD
    // Checked where the build itself meets the condition, so the result does not depend on how the
    // test was started.
    EXPECT_TRUE(TesterTools::Enabled());
#endif
}

} // namespace
