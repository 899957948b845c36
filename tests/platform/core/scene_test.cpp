/*
 * Checks how scenes load, unload and replace each other, and when in the frame each step becomes
 * visible. The fixture writes small JSON scenes to a temporary directory and builds a world on it.
 * Their behaviours append to the shared trace as they are created and destroyed. The tests request
 * an operation, step the world frame by frame, then compare the operation's state, the scene count
 * and the trace.
 */
#include "support/TestWorld.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class Announcer : public Behaviour {
public:
    // The scene's name is read through the object, so the object must still belong to its scene
    // when either hook runs.
    void OnCreate() override { Trace().push_back("create " + object().scene()->name()); }
    void OnDestroy() override { Trace().push_back("destroy " + object().scene()->name()); }
};
// Registers the type during static initialization, before a test runs, so that the name
// "Announcer" in the JSON can be resolved.
const bool registered = (BehaviourTypes::Register<Announcer>("Announcer"), true);

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        namespace fs = std::filesystem;
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("volley_scene_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        for (const char* n : {"main", "one", "two"}) {
            std::ofstream(dir / "scenes" / (std::string(n) + ".json"))
                << R"({"objects": [{"name": ")" << n
                << R"(", "behaviours": [{"type": "Announcer"}]}]})";
        }
        // This is valid JSON but not a valid scene, because the name is a number.
        std::ofstream(dir / "scenes" / "broken.json") << R"({"objects": [{"name": 5}]})";
        // The world is built after the files it reads. The position in the scene list is the build
        // index: main is 0, one is 1 and two is 2.
        w = std::make_unique<TestWorld>(1, 1.0 / 60, dir.string());
        (*w)->scenes().SetSceneList({"scenes/main.json", "scenes/one.json", "scenes/two.json"});
    }
    void TearDown() override {
        w.reset();
        std::filesystem::remove_all(dir);
    }
    SceneManager& scenes() { return (*w)->scenes(); }
    std::filesystem::path dir;
    std::unique_ptr<TestWorld> w;
};

TEST_F(SceneTest, AdditiveLoadCompletesOverFrames) {
    ASSERT_NE(scenes().LoadSceneNow("scenes/main.json"), nullptr);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "main");
    AsyncOperation op = scenes().LoadSceneAsync(2);
    EXPECT_FALSE(op.isDone());
    w->Step(1);
    EXPECT_FALSE(op.isDone()) << "read at the end of the first frame, live at the end of the next";
    EXPECT_EQ(scenes().sceneCount(), 1);
    w->Step(1);
    ASSERT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(scenes().sceneCount(), 2);
    EXPECT_EQ(scenes().GetSceneAt(1)->buildIndex(), 2);
    EXPECT_EQ(op.scene(), scenes().GetSceneAt(1));
    EXPECT_EQ(scenes().GetActiveScene()->name(), "main")
        << "an additive load does not change the active scene";
    EXPECT_EQ(Trace(), (std::vector<std::string>{"create main", "create two"}));
}

TEST_F(SceneTest, UnloadTearsDownAtTheEndOfTheFrame) {
    scenes().LoadSceneNow("scenes/main.json");
    scenes().LoadSceneNow("scenes/one.json");
    bool completed = false;
    AsyncOperation op = scenes().UnloadSceneAsync(1);
    op.OnCompleted([&] { completed = true; });
    // The request alone removes nothing; the scene still counts until the frame has been stepped.
    EXPECT_EQ(scenes().sceneCount(), 2);
    w->Step(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(scenes().sceneCount(), 1);
    // The scene list still has an entry 1, but the lookup covers loaded scenes, so it finds
    // nothing.
    EXPECT_EQ(scenes().GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(Trace().back(), "destroy one");
}

TEST_F(SceneTest, ARoutineWaitsForLoadsAndUnloads) {
    scenes().LoadSceneNow("scenes/main.json");
    struct Loader : Behaviour {
        std::vector<std::string> seen;
        Routine Swap() {
            AsyncOperation load = world().scenes().LoadSceneAsync(1);
            // The lambda holds its own copy of the operation, and that copy still sees the load
            // complete.
            co_await WaitUntil([load] { return load.isDone(); });
            seen.push_back("loaded " + std::to_string(world().scenes().sceneCount()));
            AsyncOperation unload = world().scenes().UnloadSceneAsync(1);
            co_await WaitUntil([unload] { return unload.isDone(); });
            seen.push_back("unloaded " + std::to_string(world().scenes().sceneCount()));
        }
    };
    Loader* l = (*w)->CreateObject("loader")->AddBehaviour<Loader>();
    l->StartRoutine(l->Swap());
    w->Step(5);
    EXPECT_EQ(l->seen, (std::vector<std::string>{"loaded 2", "unloaded 1"}));
}

TEST_F(SceneTest, ABrokenSceneFailsWholeAndLeavesNothing) {
    scenes().LoadSceneNow("scenes/main.json");
    // Counted after main is loaded, so its objects are part of the baseline.
    size_t live = HandleTable::LiveCount();
    AsyncOperation op = scenes().LoadSceneAsync(std::string("scenes/broken.json"));
    w->Step(2);
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_NE(op.error().find("scenes/broken.json: /objects/0/name: expected a string"),
              std::string::npos)
        << op.error();
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(HandleTable::LiveCount(), live);
    // The list ends at index 2, so index 9 fails at once, without a frame being stepped.
    AsyncOperation missing = scenes().LoadSceneAsync(9);
    EXPECT_TRUE(missing.failed());
}

TEST_F(SceneTest, SingleModeReplacesTheLoadedScenes) {
    scenes().LoadSceneNow("scenes/main.json");
    scenes().LoadSceneNow("scenes/one.json");
    AsyncOperation op = scenes().LoadSceneAsync(2, LoadSceneMode::Single);
    w->Step(2);
    ASSERT_TRUE(op.isDone());
    ASSERT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(scenes().GetSceneAt(0)->name(), "two");
    // The former active scene, main, is gone, so the newly loaded one has to take over.
    EXPECT_EQ(scenes().GetActiveScene(), scenes().GetSceneAt(0));
}

} // namespace
