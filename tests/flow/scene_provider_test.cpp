/*
 * Drives a SceneLevelsProvider through real scene files and checks, frame by frame, which level
 * scenes are loaded and when it reports. StartProvider builds the world and must come first in a
 * test. A request through LoadLevel or Reload does its work only as frames are stepped, so
 * StepUntilLoaded advances the world one frame at a time and keeps a FrameState for each. The
 * tests then compare that history with the expected order: old scenes out, new scene in, then the
 * event.
 */
#include "FlowWorld.h"

#include "flow/SceneLevelsProvider.h"

#include <algorithm>

namespace {

class SceneProviderTest : public FlowTest {
protected:
    // A main scene holding only the provider, and ten level scenes.
    void StartProvider(bool activate = false) {
        // The flag is spliced in as a bare JSON word, and the tail then closes the behaviour, its
        // list, the object, the object list and the document, in that order.
        Start(10, std::string(R"({"objects": [{"name": "Levels", "behaviours": [)"
                              R"({"type": "SceneLevelsProvider", "activateNewScene": )") +
                      (activate ? "true" : "false") + "}]}]}");
        provider = scenes().GetSceneAt(0)->GetRootObjects()[0]->GetBehaviour<SceneLevelsProvider>();
        ASSERT_NE(provider, nullptr);
        provider->OnLevelLoaded += [this] { ++loadedEvents; };
    }
    // One entry per frame: the level scenes loaded at its end and the events so far.
    struct FrameState {
        std::vector<std::string> levels;
        int loadedEvents;
        bool operator==(const FrameState&) const = default;
    };
    // Stops at the frame that brings a load event, or after maxFrames. A load that never reports
    // therefore ends with an entry whose count is 0, and the tests' comparison with 1 fails
    // instead of hanging. At least one frame is stepped with the default limit, so front() and
    // back() are valid.
    std::vector<FrameState> StepUntilLoaded(int maxFrames = 30) {
        std::vector<FrameState> frames;
        int before = loadedEvents;
        for (int i = 0; i < maxFrames && loadedEvents == before; ++i) {
            world->Step(1);
            // The count is taken relative to the start of this call, so a second load in the same
            // test also ends at 1, not 2.
            frames.push_back({LevelScenes(), loadedEvents - before});
        }
        return frames;
    }
    // The peak over the frames. A final state with one level can hide a moment with two, and this
    // shows it.
    static int MostLevelScenes(const std::vector<FrameState>& frames) {
        size_t most = 0;
        for (const FrameState& f : frames)
            most = std::max(most, f.levels.size());
        return static_cast<int>(most);
    }

    SceneLevelsProvider* provider = nullptr;
    int loadedEvents = 0;
};

TEST_F(SceneProviderTest, CountsTheLevelScenesOfTheList) {
    StartProvider();
    EXPECT_EQ(provider->LevelsCount(), 10);
    EXPECT_EQ(provider->currentScene, -1);
}

TEST_F(SceneProviderTest, FirstLoadAddsTheLevelAndReportsAFrameAfterItIsLive) {
    StartProvider();
    provider->LoadLevel(3);
    EXPECT_EQ(provider->currentScene, 3) << "nothing to unload: set at once";
    using L = std::vector<std::string>;
    // Read at the end of frame 1, live at the end of frame 2, seen by the routine in
    // frame 3, reported one frame later.
    EXPECT_EQ(
        StepUntilLoaded(),
        (std::vector<FrameState>{{L{}, 0}, {L{"level3"}, 0}, {L{"level3"}, 0}, {L{"level3"}, 1}}));
    EXPECT_EQ(scenes().GetActiveScene(), scenes().GetSceneAt(0)) << "the main scene stays active";
}

TEST_F(SceneProviderTest, AnotherLevelReplacesTheLoadedOneWithNeverTwoLoaded) {
    StartProvider();
    provider->LoadLevel(5);
    // Level 5 has to be fully loaded before the next request, or there would be nothing to
    // replace.
    StepUntilLoaded();
    provider->LoadLevel(3);
    std::vector<FrameState> frames = StepUntilLoaded();
    using L = std::vector<std::string>;
    // Level 5 goes at the end of frame 1; the load of level 3 starts in frame 2.
    EXPECT_EQ(frames,
              (std::vector<FrameState>{
                  {L{}, 0}, {L{}, 0}, {L{"level3"}, 0}, {L{"level3"}, 0}, {L{"level3"}, 1}}));
    EXPECT_EQ(MostLevelScenes(frames), 1);
    EXPECT_EQ(provider->currentScene, 3);
}

TEST_F(SceneProviderTest, LoadingTheLoadedLevelLoadsItAfresh) {
    StartProvider();
    provider->LoadLevel(3);
    StepUntilLoaded();
    const Scene* first = scenes().GetSceneAt(1);
    // Both loads give a scene named level3, so only the handle can tell a fresh scene from the old
    // one. It is copied now because the old scene is unloaded below.
    int firstHandle = first->handle();
    provider->LoadLevel(3);
    std::vector<FrameState> frames = StepUntilLoaded();
    EXPECT_EQ(frames.front().levels, std::vector<std::string>{});
    EXPECT_EQ(frames.back(), (FrameState{{"level3"}, 1}));
    EXPECT_NE(scenes().GetSceneAt(1)->handle(), firstHandle);
}

TEST_F(SceneProviderTest, ReloadUnloadsAndLoadsTheCurrentLevel) {
    StartProvider();
    provider->Reload();
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "Reload before any level was loaded"));
    // A few frames pass so that a load wrongly started by the refused Reload would have time to
    // show up.
    world->Step(3);
    EXPECT_EQ(loadedEvents, 0);

    provider->LoadLevel(4);
    StepUntilLoaded();
    int firstHandle = scenes().GetSceneAt(1)->handle();
    provider->Reload();
    std::vector<FrameState> frames = StepUntilLoaded();
    EXPECT_EQ(frames.front().levels, std::vector<std::string>{});
    EXPECT_EQ(frames.back(), (FrameState{{"level4"}, 1}));
    EXPECT_EQ(MostLevelScenes(frames), 1);
    EXPECT_NE(scenes().GetSceneAt(1)->handle(), firstHandle);
    EXPECT_EQ(provider->currentScene, 4);
}

TEST_F(SceneProviderTest, EveryExtraSceneIsUnloadedBeforeTheNewLevelLoads) {
    StartProvider();
    // These two scenes are loaded directly through the world, not by LoadLevel, so the provider
    // has to find them among the loaded scenes.
    world->LoadFile("scenes/level7.json");
    world->LoadFile("scenes/level8.json");
    ASSERT_EQ(LevelScenes(), (std::vector<std::string>{"level7", "level8"}));
    provider->LoadLevel(2);
    std::vector<FrameState> frames = StepUntilLoaded();
    EXPECT_EQ(frames.back(), (FrameState{{"level2"}, 1}));
    // The new level only appears once both others are gone.
    auto firstWithLevel2 = std::find_if(frames.begin(), frames.end(), [](const FrameState& f) {
        return std::find(f.levels.begin(), f.levels.end(), "level2") != f.levels.end();
    });
    // Without this check a level2 that never appeared would leave the loop below with no frames,
    // and it would pass.
    ASSERT_NE(firstWithLevel2, frames.end());
    for (auto it = firstWithLevel2; it != frames.end(); ++it)
        EXPECT_EQ(it->levels, std::vector<std::string>{"level2"});
}

TEST_F(SceneProviderTest, ActivateNewSceneMakesTheLevelActive) {
    StartProvider(true);
    provider->LoadLevel(6);
    StepUntilLoaded();
    ASSERT_EQ(LevelScenes(), std::vector<std::string>{"level6"});
    EXPECT_EQ(scenes().GetActiveScene(), scenes().GetSceneAt(1));
}

TEST_F(SceneProviderTest, ABrokenLevelSceneIsReportedAndTheCycleGoesOn) {
    StartProvider();
    // Overwrites the valid file that StartProvider wrote, so it must come after that call. The
    // temporary stream closes at the end of the statement, before the provider reads the file.
    std::ofstream(std::filesystem::path(dir) / "scenes" / "level9.json") << R"({"objects": 5})";
    std::vector<std::string> failures;
    provider->OnLevelLoadFailed += [&](std::string error) { failures.push_back(error); };
    provider->LoadLevel(9);
    // StepUntilLoaded waits for a loaded event, which must not come here, so this loop watches the
    // failures instead.
    for (int i = 0; i < 30 && failures.empty(); ++i)
        world->Step(1);
    // Told as a failure with the loader's error, never as a level loaded.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("scenes/level9.json: /objects: expected an array"),
              std::string::npos)
        << failures[0];
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "level scene 9 did not load"));
    // A good level after the failed one shows that the provider still accepts requests.
    provider->LoadLevel(1);
    EXPECT_EQ(StepUntilLoaded().back(), (FrameState{{"level1"}, 1}));
}

} // namespace
