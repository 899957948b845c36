/*
 * Drives LevelsController through a fake provider that records which scene it was asked for, and
 * checks how a stored level number becomes a scene number once the levels run out. StartWith boots
 * the scene, lets the first load of level 1 happen and clears the records. A test then sets the
 * stored level, calls GameC, and compares the start event, the provider's request and the stored
 * number afterwards. The fake does not finish a load by itself, so a test invokes OnLevelLoaded
 * when it wants the loaded event.
 */
#include "FlowWorld.h"

#include "flow/GameC.h"
#include "flow/LevelsController.h"
#include "kit/SLS.h"

namespace {

class LevelMappingTest : public FlowTest {
protected:
    // The main scene with the fake provider, started up (level 1 asked for).
    void StartWith(int levelsCount, int levelOffset) {
        // Nothing loads until the world steps, so the offset, the level count and the listeners
        // can all be set between Start and Step. Set later, they would miss the load of level 1.
        Start(1);
        levels = LevelsController::Instance();
        ASSERT_NE(levels, nullptr);
        levels->levelOffset = levelOffset;
        provider = dynamic_cast<FakeLevelProvider*>(levels->levelProvider());
        ASSERT_NE(provider, nullptr);
        provider->levelsCount = levelsCount;
        game = GameC::Instance();
        ASSERT_NE(game, nullptr);
        game->OnLevelStartLoading += [this](int n) { startLoading.push_back(n); };
        game->OnLevelLoaded += [this](int n) { loaded.push_back(n); };
        world->Step(2);
        ASSERT_EQ(provider->loads, std::vector<int>{1});
        ASSERT_EQ(startLoading, std::vector<int>{1});
        // Drops the start-up load so that each test compares against its own requests alone.
        provider->loads.clear();
        startLoading.clear();
    }
    StoredValue<int>& Level() { return SLS::Data()->Game.Level; }

    // Filled by StartWith and null before it; a test that calls Start directly has to fetch its
    // own controller.
    LevelsController* levels = nullptr;
    FakeLevelProvider* provider = nullptr;
    GameC* game = nullptr;
    std::vector<int> startLoading, loaded;
};

TEST_F(LevelMappingTest, TenLevelsWithAndWithoutOffset) {
    struct Case {
        int offset, level, scene, storedAfter;
    };
    // The rows fit this rule: up to the count, scene equals level; beyond it, r = (level - offset)
    // % (count - offset) gives scene r + offset, or the last scene when r is 0. With offset 3,
    // level 13 gives 10 % 7 = 3, so scene 6, and level 17 gives 0, so scene 10. Levels 11 and 21,
    // where level % count is 1, are first raised by one, so 21 becomes 22 and gives 19 % 7 = 5,
    // scene 8. Level 18 also lands on scene 4 but is not skipped.
    const Case cases[] = {
        // Offset 0: the first pass plays 1..10, later passes skip scene 1.
        {0, 1, 1, 1},
        {0, 7, 7, 7},
        {0, 10, 10, 10},
        {0, 11, 2, 12},
        {0, 12, 2, 12},
        {0, 20, 10, 20},
        {0, 21, 2, 22},
        // Offset 3: after the first pass only scenes 4..10 come round again.
        {3, 3, 3, 3},
        {3, 10, 10, 10},
        {3, 11, 5, 12},
        {3, 13, 6, 13},
        {3, 17, 10, 17},
        {3, 18, 4, 18},
        {3, 21, 8, 22},
    };
    StartWith(10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + ", level " + std::to_string(c.level));
        startLoading.clear();
        loaded.clear();
        provider->loads.clear();
        levels->levelOffset = c.offset;
        Level().SetValue(c.level);
        game->LoadLevel();
        // The start event comes before the skip, so level 11 is announced as 11 although 12 ends
        // up stored.
        EXPECT_EQ(startLoading, std::vector<int>{c.level}) << "raised with the number as stored";
        EXPECT_EQ(provider->loads, std::vector<int>{c.scene});
        EXPECT_EQ(Level().Value(), c.storedAfter);
        provider->OnLevelLoaded.Invoke();
        EXPECT_EQ(loaded, std::vector<int>{c.storedAfter})
            << "raised with the number after the skip";
    }
}

TEST_F(LevelMappingTest, OneLevelSceneLoadsItForEveryNumberWithoutSkipping) {
    StartWith(1, 0);
    // With one level, level % 1 is 0 for every number, so the remainder of 1 that triggers a skip
    // cannot occur.
    for (int level : {1, 2, 3, 11, 100}) {
        Level().SetValue(level);
        game->LoadLevel();
        EXPECT_EQ(Level().Value(), level);
    }
    EXPECT_EQ(provider->loads, (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(LevelMappingTest, ContinueAfterTheLastLevelSkipsAndRestartDoesNot) {
    StartWith(10, 0);
    Level().SetValue(10);
    // Winning level 10 moves to 11, which is announced, then skipped to 12 on scene 2. The restart
    // starts from the stored 12, where 12 % 10 = 2, so nothing more is skipped.
    game->NextLevel();
    EXPECT_EQ(startLoading, std::vector<int>{11});
    EXPECT_EQ(provider->loads, std::vector<int>{2});
    EXPECT_EQ(Level().Value(), 12);
    provider->OnLevelLoaded.Invoke();
    EXPECT_EQ(loaded, std::vector<int>{12});

    game->RestartLevel();
    EXPECT_EQ(startLoading, (std::vector<int>{11, 12}));
    EXPECT_EQ(provider->loads, (std::vector<int>{2, 2}));
    EXPECT_EQ(Level().Value(), 12);
    EXPECT_EQ(provider->reloads, 0) << "a restart loads afresh, it does not reload";
}

TEST_F(LevelMappingTest, AnOffsetAtOrAboveTheLevelCountIsKeptBelowIt) {
    // Without the clamp the mapping would divide by zero (offset 10 of 10 levels).
    StartWith(10, 10);
    Level().SetValue(15);
    game->LoadLevel();
    EXPECT_EQ(provider->loads, std::vector<int>{10}) << "offset 9: (15 - 9) % 1 = 0 -> 10";
}

TEST_F(LevelMappingTest, ALevelNumberBelowOneLoadsLevelOne) {
    StartWith(10, 0);
    Level().SetValue(-3); // the stored level saturates at 1
    EXPECT_EQ(Level().Value(), 1);
    game->LoadLevel();
    EXPECT_EQ(provider->loads, std::vector<int>{1});
}

TEST_F(LevelMappingTest, WithoutAProviderTheControllerWarnsAndLoadsNothing) {
    Start(1, R"({"objects": [
      {"name": "SaveLoadSystem", "behaviours": [{"type": "SaveLoadSystem"}]},
      {"name": "GameC", "behaviours": [{"type": "GameC"}]},
      {"name": "LevelsController", "behaviours": [{"type": "LevelsController"}]}]})");
    EXPECT_TRUE(world->LogContains(LogLevel::Warning, "Провайдер не выбран! Так это не работает"));
    LevelsController* controller = LevelsController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->LevelsCount(), 0);
    int loadingStarts = 0;
    // Attached before the first step, since the start-up load is the one being counted. Both start
    // events still fire without a provider, but the scene count stays at the main scene alone.
    controller->OnLevelLoadingStart += [&] { ++loadingStarts; };
    int starts = 0;
    GameC::Instance()->OnLevelStartLoading += [&](int) { ++starts; };
    world->Step(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(loadingStarts, 1);
    EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST_F(LevelMappingTest, AProviderWithNoLevelsIsAnErrorNotACrash) {
    StartWith(1, 0);
    // Emptied after start-up, so that the one failing load is the call below.
    provider->levelsCount = 0;
    game->LoadLevel();
    EXPECT_TRUE(provider->loads.empty());
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "the provider has no levels"));
}

} // namespace
