// The main scene's screens laid out on a phone, a tall phone with a notch and
// a tablet: controls inside the safe area and big enough for a finger, the
// HUD's parts, the open settings and the tutorial panels clear of each other.
#include "GameMainScene.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Paths into the main scene, resolved through scene.Rect. Each of them must lie inside the margin
// and clear of the others and of the tutorial panels, so a control added to the HUD joins those
// checks by being listed here.
const char* kHud[] = {
    "Safe Area/HUD/Level/Pill", "Safe Area/HUD/Level/Restart", "Safe Area/HUD/Coins",
    "Safe Area/HUD/Arrows",     "Safe Area/HUD/FPS",           "Safe Area/Settings/Gear",
    "QA Console/Toggle",        "Safe Area/HUD/Road",
};
const char* kOpenSettings[] = {"Safe Area/Settings/Underlay",
                               "Safe Area/Settings/Vibration",
                               "Safe Area/Settings/Vibration/Label",
                               "Safe Area/Settings/Vibration/Sound",
                               "Safe Area/Settings/Vibration/Sound/Label",
                               "Safe Area/Settings/Vibration/Music",
                               "Safe Area/Settings/Vibration/Music/Label"};
const char* kPanels[] = {"Safe Area/Tutorial/Aim Panel", "Safe Area/Tutorial/Booster Panel",
                         "Safe Area/Tutorial/Finish Panel"};
// These are the cards and plates within the screens, checked only for fitting inside the safe area
// and not against the HUD.
const char* kCards[] = {"Win Screen/Content/Card", "Lose Screen/Content/Card",
                        "QA Console/Panel/Card", "Safe Area/Hints/Drag Hint/Caption",
                        "Safe Area/Hints/Gates Hint/Plate"};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// x from 0 to 100 and another starting at 100 fail b.x < a.x + a.width and count as clear.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// For failure messages only: the casts drop the fractions, so a rectangle that fails by less than
// a pixel can print the same numbers as the limit it broke.
std::string Describe(const UiRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
}

// Runs each test once per screen given at the bottom. SetUp opens the scene at that size and works
// out the scale and the safe rectangle, in screen pixels, that the tests measure against.
class MainLayout : public ::testing::TestWithParam<TestScreen> {
protected:
    void SetUp() override {
        scene.Open(world, GetParam());
        world.Step(3);
        const TestScreen& s = GetParam();
        scale = scene.Find("Safe Area")->GetBehaviour<RectTransform>()->scaleFactor();
        // The margin is 24 canvas units turned into pixels, less half a pixel of tolerance for
        // rounding: at a scale of 1.5 it is 35.5 pixels.
        const float margin = 24 * scale - 0.5f;
        // The y axis runs up from the bottom, so the bottom inset moves the origin while both
        // insets shorten the height. With a height of 1280, insets of 80 at the top and 60 at the
        // bottom and a scale of 1, the rectangle runs from 83.5 to 1176.5.
        safe = {margin, s.safeBottom + margin, s.width - 2 * margin,
                s.height - s.safeTop - s.safeBottom - 2 * margin};
    }
    bool Inside(const UiRect& r) const {
        return r.x >= safe.x && r.y >= safe.y && r.x + r.width <= safe.x + safe.width &&
               r.y + r.height <= safe.y + safe.height;
    }

    // Members are destroyed in reverse order of declaration, so this must stay above the world.
    GameMainScene scene; // outlives the world, which keeps its saved data open
    TestWorld world;
    float scale = 1;
    UiRect safe; // the safe area less the 24-unit margin
};

// The first two checks cap the scale by width and by height, and the third requires one cap to be
// reached, so together they pin it to the smaller of width / 720 and height / 1280. A 1080 by 2340
// screen gives 1.5: 720 units fill the width and 1280 units take 1920 pixels of the height.
TEST_P(MainLayout, TheCanvasKeepsTheWholeReferenceOnScreen) {
    const TestScreen& s = GetParam();
    EXPECT_LE(720 * scale, s.width + 0.5f);
    EXPECT_LE(1280 * scale, s.height + 0.5f);
    EXPECT_TRUE(720 * scale > s.width - 0.5f || 1280 * scale > s.height - 0.5f)
        << "one side of the reference fills the screen";
}

TEST_P(MainLayout, EveryButtonIsInsideTheSafeAreaAndBigEnoughForAFinger) {
    SceneObject* canvas = scene.Find("Safe Area")->parent();
    std::vector<Button*> buttons = canvas->GetBehavioursInChildren<Button>(true);
    // Stops the test when the search finds too few buttons, since the loop below would pass on an
    // empty list.
    ASSERT_GE(buttons.size(), 8u);
    for (Button* b : buttons) {
        const UiRect r = b->object().GetBehaviour<RectTransform>()->screenRect();
        SCOPED_TRACE(b->object().name + " at " + Describe(r));
        EXPECT_TRUE(Inside(r)) << "safe area less its margin: " << Describe(safe);
        // The least size is 96 canvas units, not pixels: 144 pixels at a scale of 1.5, less the
        // half pixel of tolerance.
        EXPECT_GE(r.width, 96 * scale - 0.5f);
        EXPECT_GE(r.height, 96 * scale - 0.5f);
    }
}

TEST_P(MainLayout, TheHudTheOpenSettingsAndTheTutorialPanelsStayClearOfEachOther) {
    // Held as strings so that a < b below compares the text and not the pointers. That order
    // visits each pair once and keeps a control from being compared with itself.
    std::vector<std::string> hud(std::begin(kHud), std::end(kHud));
    for (const std::string& a : hud) {
        EXPECT_TRUE(Inside(scene.Rect(a))) << a << " at " << Describe(scene.Rect(a));
        for (const std::string& b : hud)
            if (a < b) EXPECT_FALSE(Overlap(scene.Rect(a), scene.Rect(b))) << a << " and " << b;
        // The gear is exempt from this comparison only; it must still stay clear of the other HUD
        // controls and of the tutorial panels.
        for (const char* open : kOpenSettings)
            if (a != "Safe Area/Settings/Gear")
                EXPECT_FALSE(Overlap(scene.Rect(a), scene.Rect(open))) << a << " and " << open;
        for (const char* panel : kPanels)
            EXPECT_FALSE(Overlap(scene.Rect(a), scene.Rect(panel))) << a << " and " << panel;
    }
    for (const char* open : kOpenSettings)
        EXPECT_TRUE(Inside(scene.Rect(open))) << open << " at " << Describe(scene.Rect(open));
}

TEST_P(MainLayout, EndScreensTheConsoleAndTheHintsFitInsideTheSafeArea) {
    for (const char* card : kCards)
        EXPECT_TRUE(Inside(scene.Rect(card))) << card << " at " << Describe(scene.Rect(card));
    for (const char* panel : kPanels)
        EXPECT_TRUE(Inside(scene.Rect(panel))) << panel << " at " << Describe(scene.Rect(panel));
}

INSTANTIATE_TEST_SUITE_P(Screens, MainLayout, ::testing::Values(kPhone, kTallPhone, kTablet),
                         [](const auto& info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores in
                             // these names, and they must be unique within the suite. A name such
                             // as "phone with insets 80,60" would become
                             // "phone_with_insets_80_60".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
