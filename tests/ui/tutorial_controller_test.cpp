#include "flow/FlowWorld.h"
#include "flow/GameC.h"
#include "flow/InputSystem.h"
#include "kit/SLS.h"
#include "platform/core/SceneObject.h"
#include "ui/TutorialController.h"
#include "ui/TutorialItem.h"

#include <string>
#include <vector>

namespace {

using Kestrel::UI::TutorialController;
using Kestrel::UI::TutorialItem;

std::vector<std::string> calls; // "<item> Play" / "<item> Stop", in order

// A hint that records what the controller asks of it.
class RecordingItem : public TutorialItem {
public:
    void Play() override {
        calls.push_back(object().name + " Play");
        TutorialItem::Play();
    }
    void Stop() override {
        calls.push_back(object().name + " Stop");
        TutorialItem::Stop();
    }
};

// The game's main scene with a touch area, a camera for it and the hints:
// entries 0 to 2 are hints, entry 3 is empty.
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
    {"id": "hints", "name": "Hints", "behaviours": [
      {"type": "RectTransform"},
      {"type": "TutorialController", "tutorialItems": [
        {"ref": "e0"}, {"ref": "e1"}, {"ref": "e2"}, null]}],
     "children": [
      {"id": "e0", "name": "e0", "behaviours": [{"type": "RectTransform"}, {"type": "RecordingItem"}]},
      {"id": "e1", "name": "e1", "behaviours": [{"type": "RectTransform"}, {"type": "RecordingItem"}]},
      {"id": "e2", "name": "e2", "behaviours": [{"type": "RectTransform"}, {"type": "RecordingItem"}]}]}]}
]})";

class TutorialControllerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        BehaviourTypes::Register<RecordingItem>("RecordingItem");
        calls.clear();
        Start(10, kMainScene);
        UiEventSystem::Ensure((*world).world());
        for (SceneObject* root : (*world)->scenes().GetActiveScene()->GetRootObjects())
            if (root->name == "Canvas") hints = root->Find("Hints");
        ASSERT_NE(hints, nullptr);
        controller = hints->GetBehaviour<TutorialController>();
    }
    void Touch() {
        world->PointerDown({360, 640});
        world->Step();
        world->PointerUp({360, 640});
        world->Step();
    }
    // Starts loading level `n` the way the game does after a level change.
    void Load(int n) {
        SLS::Data()->Game.Level.SetValue(n);
        GameC::Instance()->LoadLevel();
    }
    bool Shown(const char* name) { return hints->Find(name)->activeSelf(); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    SceneObject* hints = nullptr;
    TutorialController* controller = nullptr;
};

TEST_F(TutorialControllerTest, EveryHintStartsHiddenAndTheFirstTouchStopsEntryZero) {
    world->Step(); // first frames: the controller hides every hint
    EXPECT_EQ(Take(), (std::vector<std::string>{"e0 Stop", "e1 Stop", "e2 Stop"}));
    EXPECT_FALSE(Shown("e0"));
    EXPECT_FALSE(Shown("e1"));
    // A touch in the frame the game starts up comes before the first level:
    // it stops entry 0; then level 1 starts loading and plays entry 1, not entry 0.
    world->PointerDown({360, 640});
    world->Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"e0 Stop", "e1 Play"}));
    EXPECT_EQ(controller->currentTutorialNumber, 1);
    EXPECT_TRUE(Shown("e1"));
    EXPECT_FALSE(Shown("e0"));
    world->PointerUp({360, 640});
    world->Step();
    EXPECT_TRUE(Take().empty()) << "a release hides nothing";
    Touch();
    EXPECT_EQ(Take(), std::vector<std::string>{"e1 Stop"});
    EXPECT_FALSE(Shown("e1"));
}

TEST_F(TutorialControllerTest, TheEntryAtTheLevelNumberPlaysAndLevelsPastTheListKeepTheCurrentOne) {
    world->Step(2);
    Touch();
    Take();
    Load(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"e2 Play"});
    EXPECT_EQ(controller->currentTutorialNumber, 2);
    Touch();
    EXPECT_EQ(Take(), std::vector<std::string>{"e2 Stop"});
    // Level 4 is past the four entries: nothing plays and entry 2 stays current,
    // so the next touch stops entry 2 again.
    Load(4);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(controller->currentTutorialNumber, 2);
    Touch();
    EXPECT_EQ(Take(), std::vector<std::string>{"e2 Stop"});
    // Level 3's entry is empty: it becomes current and a touch stops nothing.
    Load(3);
    EXPECT_EQ(controller->currentTutorialNumber, 3);
    Touch();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TutorialControllerTest, ARestartPlaysTheHintAgainAfterTheTouchHidIt) {
    world->Step(2);
    Touch();
    Take();
    Load(2);
    Touch();
    EXPECT_FALSE(Shown("e2"));
    Take();
    GameC::Instance()->RestartLevel();
    EXPECT_EQ(Take(), std::vector<std::string>{"e2 Play"});
    EXPECT_TRUE(Shown("e2"));
}

// A hint still showing when the next level (or the same one again) starts
// loading goes first, so hints never pile up and each plays once at a time.
TEST_F(TutorialControllerTest, AHintNobodyTouchedAwayStopsBeforeTheNextOnePlays) {
    world->Step(2);
    Take();
    EXPECT_TRUE(Shown("e1"));
    Load(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"e1 Stop", "e2 Play"}));
    EXPECT_FALSE(Shown("e1"));
    GameC::Instance()->RestartLevel();
    EXPECT_EQ(Take(), (std::vector<std::string>{"e2 Stop", "e2 Play"}));
    EXPECT_TRUE(Shown("e2"));
    Load(4); // past the list: the shown hint still goes, and stays current
    EXPECT_EQ(Take(), std::vector<std::string>{"e2 Stop"});
    EXPECT_EQ(controller->currentTutorialNumber, 2);
}

TEST_F(TutorialControllerTest, ADestroyedControllerLeavesTheEventsItSubscribedTo) {
    world->Step(2);
    GameC* game = GameC::Instance();
    InputSystem* input = InputSystem::Instance();
    const size_t loading = game->OnLevelStartLoading.size();
    const size_t touches = input->OnTouch.size();
    Destroy(*hints);
    world->Step();
    EXPECT_EQ(game->OnLevelStartLoading.size(), loading - 1);
    EXPECT_EQ(input->OnTouch.size(), touches - 1);
    Take();
    Load(2);
    Touch();
    EXPECT_TRUE(Take().empty());
}

} // namespace
