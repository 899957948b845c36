#include "flow/FlowWorld.h"
#include "kit/SLS.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ProjectFile.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"
#include "ui/TutorialController.h"
#include "ui/TutorialUI.h"
#include "ui/Tutorial_DragToMove.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace Kestrel::UI;

SceneObject* Named(Scene* scene, const std::string& name) {
    for (SceneObject* root : scene->GetRootObjects())
        if (root->name == name) return root;
    return nullptr;
}

// The overlay's panels sit in the upper part of the 720 x 1280 screen: below
// the HUD's two rows (the top 236 pixels) and above the joystick's lower third.
TEST(TutorialOverlayTemplate, ThreePanelsInOrderClearOfTheHudAndTheJoystick) {
    TestWorld w;
    UiEventSystem::Ensure(w.world());
    Scene* s = w.LoadJson(R"({"objects": [
      {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"template": "templates/ui/tutorial_overlay.json"}]}]})");
    ASSERT_NE(s, nullptr);
    SceneObject* overlay = s->GetRootObjects()[0]->GetChild(0);
    EXPECT_FALSE(overlay->activeSelf()) << "off until a tutorial level starts";
    ASSERT_GE(overlay->childCount(), 3);
    const char* names[] = {"Aim Panel", "Booster Panel", "Finish Panel"};
    overlay->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        SceneObject* panel = overlay->GetChild(i);
        EXPECT_EQ(panel->name, names[i]);
        panel->SetActive(true);
        const UiRect r = panel->GetBehaviour<RectTransform>()->screenRect();
        EXPECT_GE(r.y, 1280.0f / 3) << names[i];
        EXPECT_LE(r.y + r.height, 1280.0f - 212) << names[i] << ": under the coin and arrow pills";
        EXPECT_GE(r.x, 24.0f) << names[i];
        EXPECT_LE(r.x + r.width, 592.0f) << names[i] << ": left of the testers' QA button";
        // Every picture and text of the panel lies on it.
        for (Graphic* g : panel->GetBehavioursInChildren<Graphic>()) {
            const UiRect gr = g->rectTransform()->screenRect();
            EXPECT_GE(gr.y, r.y - 1) << names[i] << "/" << g->object().name;
            EXPECT_LE(gr.y + gr.height, r.y + r.height + 40) << names[i] << "/" << g->object().name;
        }
    }
}

// The game's main scene with the hints template on its canvas above the touch area.
const char* kMainScene = R"({"objects": [
  {"name": "SaveLoadSystem", "behaviours": [{"type": "SaveLoadSystem"}]},
  {"name": "GameC", "behaviours": [{"type": "GameC"}]},
  {"name": "LevelsController", "behaviours": [
    {"type": "LevelsController", "levelOffset": 0},
    {"type": "FakeLevelProvider", "levelsCount": 10}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "behaviours": [
    {"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]},
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Touch", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "InputSystem"}]},
    {"template": "templates/ui/hints.json"}]}
]})";

// The flow world reads its own assets folder: the game's hints template is copied in.
class HintsTemplateTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(dir) / "templates" / "ui");
        fs::copy_file(fs::path(VOLLEY_ASSETS_DIR) / "templates" / "ui" / "hints.json",
                      fs::path(dir) / "templates" / "ui" / "hints.json");
    }
};

TEST_F(HintsTemplateTest, LevelsOneToFourHaveADragHoldTapAndTypedHint) {
    Start(10, kMainScene);
    SceneObject* hints = Named((*world)->scenes().GetActiveScene(), "Canvas")->Find("Hints");
    ASSERT_NE(hints, nullptr);
    auto* controller = hints->GetBehaviour<TutorialController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->tutorialItems.size(), 5u);
    EXPECT_FALSE(controller->tutorialItems[0]) << "entry 0 never plays";
    EXPECT_TRUE(controller->tutorialItems[1].As<Tutorial_DragToMove>());
    EXPECT_TRUE(controller->tutorialItems[2].As<Tutorial_HoldToMove>());
    EXPECT_TRUE(controller->tutorialItems[3].As<Tutorial_TapToPlay>());
    EXPECT_TRUE(controller->tutorialItems[4].As<Tutorial_TypeText>());
    world->Step();
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(controller->tutorialItems[i]->object().activeSelf()) << i;
    EXPECT_FALSE(world->LogContains(LogLevel::Warning, "does not animate"));
}

// The hand lies over the touch area, yet a press on the hand reaches the
// input system: the hints never catch the pointer.
TEST_F(HintsTemplateTest, APressOnTheHandStillHidesTheHint) {
    Start(10, kMainScene);
    UiEventSystem::Ensure((*world).world());
    SceneObject* hints = Named((*world)->scenes().GetActiveScene(), "Canvas")->Find("Hints");
    auto* controller = hints->GetBehaviour<TutorialController>();
    world->Step(2); // level 1 starts loading: the drag hint plays
    Tutorial_DragToMove* drag = controller->tutorialItems[1].As<Tutorial_DragToMove>().get();
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->object().activeSelf());
    world->Step(30);
    const UiRect hand = drag->hand->GetBehaviour<RectTransform>()->screenRect();
    const Vector2 onHand(hand.x + hand.width / 2, hand.y + hand.height / 2);
    world->PointerDown(onHand);
    world->Step();
    EXPECT_FALSE(drag->object().activeSelf());
    world->PointerUp(onHand);
    world->Step();
}

// The sandbox: the aim panel with the drag hint, then the booster panel once
// the first cluster's enemies are gone (6 to 7.25 s), then the finish panel
// once the second cluster's are (12 to 13.75 s).
TEST(TutorialSandboxScene, ShowsTheHintAndThePanelsInTurn) {
    TestWorld w;
    UiEventSystem::Ensure(w.world());
    std::string error;
    ASSERT_TRUE(LoadProject(w.world(), "project.json", error)) << error;
    Scene* s = w.LoadFile("scenes/tutorial_sandbox.json");
    ASSERT_NE(s, nullptr);
    SceneObject* overlay = Named(s, "Canvas")->Find("Tutorial");
    ASSERT_NE(overlay, nullptr);
    auto shown = [&] {
        std::string names;
        for (int i = 0; i < 3; ++i)
            if (overlay->activeInHierarchy() && overlay->GetChild(i)->activeSelf())
                names += overlay->GetChild(i)->name;
        return names;
    };
    w.StepSeconds(3);
    EXPECT_EQ(shown(), "Aim Panel");
    EXPECT_TRUE(Named(s, "Canvas")->Find("Hints/Drag Hint")->activeSelf());
    w.StepSeconds(5);
    EXPECT_EQ(shown(), "Booster Panel");
    w.StepSeconds(7);
    EXPECT_EQ(shown(), "Finish Panel");
    EXPECT_EQ(TutorialUI::instance->taskStep(), 3);
    // The test world has no key-value store, which the save system reports.
    for (const LogLine& l : Log::Lines())
        if (l.message.find("no key-value store") == std::string::npos)
            EXPECT_NE(l.level, LogLevel::Error) << l.message;
}

} // namespace
