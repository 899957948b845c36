#include "FlowWorld.h"

#include "flow/GameC.h"
#include "flow/StartingLevel.h"
#include "kit/SLS.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/ProjectFile.h"

namespace {

const char* kFreshDocument =
    R"({"Game":{"Level":{"value":1},"Coins":{"value":0},"Arrows":{"value":5}},)"
    R"("Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})";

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
    Application::SetTargetFrameRate(-1);
    world->Step(1);
    EXPECT_EQ(Application::targetFrameRate(), 60) << "asked for in the controller's first frame";
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store->HasKey("Data")) << "nothing is written before the first level start";
    world->Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"init @2", "loading 1 @2"}));
    EXPECT_EQ(store->GetString("Data"), kFreshDocument);
    world->Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"init @2", "loading 1 @2", "loaded 1 @5"}));
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level1"});
    world->Step(30);
    EXPECT_EQ(events.size(), 3u) << "OnInitComplite comes once per run";
}

TEST_F(StartUpTest, TheStartLevelIsStoredBeforeTheFirstFrame) {
    Start(3, kSceneMainScene);
    EXPECT_FALSE(SetStartLevel(0));
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "start level 0 is below 1"));
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 1);
    ASSERT_TRUE(SetStartLevel(3));
    Listen();
    world->Step(12);
    EXPECT_EQ(events, (std::vector<std::string>{"init @2", "loading 3 @2", "loaded 3 @5"}));
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level3"});
}

TEST_F(StartUpTest, WithoutASaveSystemTheStartLevelIsRefused) {
    Start(1, R"({"objects": [{"name": "Empty"}]})");
    EXPECT_FALSE(SetStartLevel(2));
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "no save system"));
}

// The game's own project and main scene: keys W and L end the placeholder levels.
class GameScenesTest : public FlowTest {
protected:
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
        ASSERT_NE(world->LoadFile("scenes/main.json"), nullptr);
        world->Step(10);
    }
    void Press(const char* key) {
        world->KeyDown(KeyFromName(key));
        world->Step(1);
        world->KeyUp(KeyFromName(key));
    }
    std::string Sign() {
        for (SceneObject* root : scenes().GetSceneAt(1)->GetRootObjects())
            if (TextLabel* label = root->GetBehaviour<TextLabel>()) return label->text;
        return "";
    }
    int Level() { return SLS::Data()->Game.Level.Value(); }
};

TEST_F(GameScenesTest, WinsAndLossesWalkThroughTheLevelsAndLoopPastTheLast) {
    ASSERT_EQ(scenes().sceneCountInBuildSettings(), 4);
    ASSERT_EQ(LevelScenes(), std::vector<std::string>{"level1"});
    EXPECT_EQ(Sign(), "Level 1");

    Press("W");
    world->StepSeconds(0.9);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level1"}) << "the next level waits a second";
    Press("W"); // the level has ended: a second press changes nothing
    world->StepSeconds(0.5);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level2"});
    EXPECT_EQ(Sign(), "Level 2");
    EXPECT_EQ(Level(), 2);

    Press("L");
    world->StepSeconds(1.2);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level2"});
    EXPECT_EQ(Level(), 2);

    Press("W");
    world->StepSeconds(1.2);
    Press("W");
    world->StepSeconds(1.2);
    // Level 4 falls on scene 1 on the second pass: it is skipped for level 5, scene 2.
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"level2"});
    EXPECT_EQ(Level(), 5);

    std::vector<AnalyticsRow> rows = Rows();
    std::vector<AnalyticsRow> expected{
        {"start", "Game", "Level_1"}, {"complete", "Game", "Level_1"},
        {"start", "Game", "Level_2"}, {"fail", "Game", "Level_2"},
        {"start", "Game", "Level_2"}, {"complete", "Game", "Level_2"},
        {"start", "Game", "Level_3"}, {"complete", "Game", "Level_3"},
        {"start", "Game", "Level_4"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
