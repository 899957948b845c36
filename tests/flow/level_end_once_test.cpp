/*
 * Checks that one attempt at a level yields one result, and that loading a level opens the next
 * attempt.
 */
#include "FlowWorld.h"

#include "flow/GameC.h"

namespace {

class LevelEndOnceTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Start(1);
        world->Step(2); // started up: the first level start has been reported
        game = GameC::Instance();
        ASSERT_NE(game, nullptr);
        // Hooked up after start-up, so the list holds only results the test itself causes.
        game->OnLevelEnd += [this](bool won) { ends.push_back(won); };
    }
    GameC* game = nullptr;
    std::vector<bool> ends;
};

TEST_F(LevelEndOnceTest, ASecondResultOfTheSameAttemptIsIgnoredWithOneLine) {
    game->LevelEnd(false);
    game->LevelEnd(true); // the boss falls while the loss is already reported
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_TRUE(world->LogContains(LogLevel::Info,
                                   "GameC: the level has already ended; a later win is ignored"));
    // The last queued event is still the fail, so the ignored win reached neither the listeners
    // nor the analytics.
    EXPECT_EQ(Rows().back(), (AnalyticsRow{"fail", "Game", "Level_1"}));
}

TEST_F(LevelEndOnceTest, EachLoadStartsAnAttemptThatTakesItsOwnResult) {
    game->LevelEnd(true);
    game->NextLevel();
    game->LevelEnd(false);
    game->LevelEnd(false);
    game->RestartLevel();
    game->LevelEnd(true);
    // Four calls, three results: the repeated loss falls within the second attempt.
    EXPECT_EQ(ends, (std::vector<bool>{true, false, true}));
}

} // namespace
