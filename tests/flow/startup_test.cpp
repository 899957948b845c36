/*
 * Checks the game flow from the first frame to the end screens, at two scales. StartUpTest uses a
 * small main scene with the real scene provider and pins the frame in which each GameC event
 * arrives. GameScenesTest loads the game's own project, ends levels through GameC and taps the end
 * screens' buttons, then compares the loaded scene, the HUD label, the saved level and the queued
 * analytics. In both, the saved level decides which level is loaded next.
 */
#include "FlowWorld.h"

#include "flow/GameC.h"
#include "flow/StartingLevel.h"
#include "kit/SLS.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/ProjectFile.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "support/SaveDocuments.h"

namespace {

const char* kSceneMainScene = R"({"objects": [
  {"name": "SaveLoadSystem", "behaviours": [{"type": "SaveLoadSystem"}]},
  {"name": "GameC", "behaviours": [{"type": "GameC"}]},
  {"name": "LevelsController", "behaviours": [
    {"type": "LevelsController"}, {"type": "SceneLevelsProvider"}]}
]})";

class StartUpTest : public FlowTest {
protected:
    // Records the level events with the frame each came in.
    void Listen() {
        // Call this after Start, which creates the GameC, and before the first step, or the early
        // events are missed. The frame number is read when an event fires, not when the listener
        // is added.
        GameC* game = GameC::Instance();
        ASSERT_NE(game, nullptr);
        auto at = [] { return " @" + std::to_string(Time::frameCount()); };
        game->OnInitComplite += [this, at] { events.push_back("init" + at()); };
        game->OnLevelStartLoading +=
            [this, at](int n) { events.push_back("loading " + std::to_string(n) + at()); };
        game->OnLevelLoaded +=
            [this, at](int n) { events.push_back("loaded " + std::to_string(n) + at()); };
        game->OnLevelEnd +=
            [this, at](bool won) { events.push_back(std::string(won ? "won" : "lost") + at()); };
    }
    std::vector<std::string> events;
};

TEST_F(StartUpTest, InitCompletesAFrameAfterTheFirstFrameThenTheFirstLevelLoads) {
    Start(3, kSceneMainScene);
    Listen();
    // Any value other than 60 will do: it makes sure that the 60 read after the step was set
    // during that frame.
    Application::SetTargetFrameRate(-1);
    world->Step(1);
    EXPECT_EQ(Application::targetFrameRate(), 60) << "asked for in the controller's first frame";
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store->HasKey("Data")) << "nothing is written before the first level start";
    world->Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"init @2", "loading 1 @2"}));
    EXPECT_EQ(store->GetString("Data"), FreshSaveDocument());
    world->Step(10);
    // The request made in frame 2 is reported in frame 5, the fourth frame counting both ends, as
    // in the provider's own first load.
    EXPECT_EQ(events, (std::vector<std::string>{"init @2", "loading 1 @2", "loaded 1 @5"}));
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level1"});
    world->Step(30);
    EXPECT_EQ(events.size(), 3u) << "OnInitComplite comes once per run";
}

TEST_F(StartUpTest, TheStartLevelIsStoredBeforeTheFirstFrame) {
    Start(3, kSceneMainScene);
    // Levels count from 1, so 0 is refused and the saved level keeps its initial 1.
    EXPECT_FALSE(SetStartLevel(0));
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "start level 0 is below 1"));
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 1);
    // Stored before any step, because the first load is requested in frame 2 from the saved level.
    ASSERT_TRUE(SetStartLevel(3));
    Listen();
    world->Step(12);
    EXPECT_EQ(events, (std::vector<std::string>{"init @2", "loading 3 @2", "loaded 3 @5"}));
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level3"});
    EXPECT_TRUE(world->LogContains(LogLevel::Info, "StartLevel: Level_3"));
}

TEST_F(StartUpTest, WithoutASaveSystemTheStartLevelIsRefused) {
    Start(1, R"({"objects": [{"name": "Empty"}]})");
    EXPECT_FALSE(SetStartLevel(2));
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "no save system"));
}

// The game's own project and main scene: a level ends as play ends it, and
// the end screens' buttons lead to the next level or the same one again.
class GameScenesTest : public FlowTest {
protected:
    // MakeWorld is not used here: the scenes are the project's own, and the temporary folder holds
    // only the store. The systems are added before the main scene is loaded, so they are in place
    // when its behaviours start.
    void SetUp() override {
        FlowTest::SetUp();
        world = std::make_unique<TestWorld>();
        std::string error;
        ASSERT_TRUE(LoadProject(world->world(), "project.json", error)) << error;
        auto opened = KeyValueStore::Open(dir, &error);
        ASSERT_NE(opened, nullptr) << error;
        store = &(*world)->AddSystem(std::move(opened));
        (*world)->AddSystem(std::make_unique<AnalyticsClient>());
        social = &(*world)->AddSystem(std::make_unique<SocialClient>());
        UiEventSystem::Ensure(world->world());
        ASSERT_NE(world->LoadFile("scenes/main.json"), nullptr);
        // Enough frames for the first level to load, which the test asserts before it does
        // anything else.
        world->Step(10);
    }
    // Searches the main scene only, and gives null when it has no root named Canvas.
    SceneObject* Canvas(const std::string& path) {
        for (SceneObject* root : scenes().GetSceneAt(0)->GetRootObjects())
            if (root->name == "Canvas") return root->Find(path);
        return nullptr;
    }
    // A finger press and release on the middle of the canvas object at `path`.
    void Tap(const std::string& path) {
        SceneObject* o = Canvas(path);
        RectTransform* rt = o ? o->GetBehaviour<RectTransform>() : nullptr;
        ASSERT_NE(rt, nullptr) << path;
        // Taken once, so the release lands where the press did even if the object moves in the
        // frame between them.
        const Vector2 at = rt->screenRect().center();
        world->PointerDown(at);
        world->Step(1);
        world->PointerUp(at);
        world->Step(1);
    }
    // Ends the running level, waits for its end screen and presses its button.
    void EndAndPress(bool won) {
        // The first wait lets the end screen come up so that its button can take the tap; the
        // second lets the chosen level finish loading.
        GameC::Instance()->LevelEnd(won);
        world->StepSeconds(0.6);
        Tap(won ? kContinue : kRetry);
        world->StepSeconds(0.6);
    }
    std::string LevelLabel() {
        SceneObject* o = Canvas("Safe Area/HUD/Level/Pill/Label");
        Text* text = o ? o->GetBehaviour<Text>() : nullptr;
        // A missing label reads as an empty string, so a comparison fails with a message instead
        // of a crash.
        return text ? text->text : "";
    }
    int Level() { return SLS::Data()->Game.Level.Value(); }

    static constexpr const char* kContinue = "Win Screen/Content/Card/Continue";
    static constexpr const char* kRetry = "Lose Screen/Content/Card/Retry";
};

TEST_F(GameScenesTest, WinsAndLossesWalkThroughTheLevelsAndLoopPastTheLast) {
    // The list also holds the main scene, which is not a level.
    const int count = scenes().sceneCountInBuildSettings() - 1;
    ASSERT_GE(count, 2);
    // The whole list of level scenes is compared, so a leftover second level fails too.
    auto scene = [](int n) { return std::vector<std::string>{"level" + std::to_string(n)}; };
    ASSERT_EQ(LevelScenes(), scene(1));
    EXPECT_EQ(LevelLabel(), "LEVEL 1");

    GameC::Instance()->LevelEnd(true);
    world->StepSeconds(2);
    EXPECT_EQ(LevelScenes(), scene(1)) << "the win screen waits for its button";
    Tap(kContinue);
    Tap(kContinue); // the screen is fading out: a second press changes nothing
    world->StepSeconds(0.6);
    EXPECT_EQ(LevelScenes(), scene(2));
    EXPECT_EQ(LevelLabel(), "LEVEL 2");
    EXPECT_EQ(Level(), 2);

    EndAndPress(false);
    EXPECT_EQ(LevelScenes(), scene(2));
    EXPECT_EQ(Level(), 2);

    // The double tap on Continue must leave a single start of Level_2; the second such row comes
    // from the retry after the loss.
    std::vector<AnalyticsRow> expected{
        {"start", "Game", "Level_1"}, {"complete", "Game", "Level_1"}, {"start", "Game", "Level_2"},
        {"fail", "Game", "Level_2"},  {"start", "Game", "Level_2"},
    };
    // With 5 level scenes this wins levels 2 to 5, and the last start row expected is Level_6. The
    // save and the label below then stand at 7, which plays scene 7 - 5 = 2.
    for (int level = 2; level <= count; ++level) {
        EndAndPress(true);
        const std::string name = "Level_" + std::to_string(level);
        expected.push_back({"complete", "Game", name});
        expected.push_back({"start", "Game", "Level_" + std::to_string(level + 1)});
    }
    // The level past the last falls on scene 1 on the second pass: it is
    // skipped for the one after it, on scene 2.
    EXPECT_EQ(LevelScenes(), scene(2));
    EXPECT_EQ(Level(), count + 2);
    EXPECT_EQ(LevelLabel(), "LEVEL " + std::to_string(count + 2));
    // Compares every queued row in order, so an extra or repeated event fails as well as a missing
    // one.
    EXPECT_EQ(Rows(), expected);
}

} // namespace
