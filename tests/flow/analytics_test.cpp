/*
 * Checks which progression events the game queues as levels start, end and restart, and how the
 * completed-level counter moves. The tests drive the game controller directly and read the events
 * back from the store file through a separate read-only connection, so only what was written there
 * counts. Expected lists include the start event that set-up has already caused.
 */
#include "FlowWorld.h"

#include "flow/AnalyticsHelper.h"
#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/services/LogWindow.h"

using Kestrel::Analytics::AnalyticsHelper;

namespace {

class LevelAnalyticsTest : public FlowTest {
protected:
    // Started up: the first level start has been reported.
    void SetUp() override {
        // The base set-up makes the temporary folder that the world writes its scenes and store
        // into, so it has to come first.
        FlowTest::SetUp();
        Start(1);
        world->Step(2);
        game = GameC::Instance();
        ASSERT_NE(game, nullptr);
    }
    // The default of -1 tells a counter that was never written from one that holds a level number.
    int Counter() const { return store->GetInt(AnalyticsHelper::LevelKey, -1); }
    static AnalyticsRow Row(const char* status, const char* level) {
        return {status, "Game", level};
    }

    GameC* game = nullptr;
};

TEST_F(LevelAnalyticsTest, FreshInstallReportsLevelOneAndInitialisesTheClients) {
    EXPECT_EQ(Rows(), std::vector<AnalyticsRow>{Row("start", "Level_1")});
    EXPECT_EQ(Counter(), -1) << "the counter is only written when a level is completed";
    EXPECT_TRUE(world->LogContains("[Analytics] Init"));
    EXPECT_TRUE(world->LogContains("[Analytics] StartLevel: Level_1"));
    world->Step(1); // the social client completes its start-up a frame later
    EXPECT_TRUE(social->IsInitialized());
    EXPECT_EQ(social->activations(), 1);
}

TEST_F(LevelAnalyticsTest, AWinCountsOnceAndNamesTheNextStart) {
    std::vector<bool> ends;
    game->OnLevelEnd += [&](bool won) { ends.push_back(won); };
    game->LevelEnd(true);
    game->LevelEnd(true);
    game->LevelEnd(false);
    EXPECT_EQ(ends, std::vector<bool>{true}) << "the first result of the attempt stands";
    // The first win moves the counter to 2, yet the event below still says Level_1: completion is
    // reported under the number just played, and the next start uses the new one.
    EXPECT_EQ(Counter(), 2);
    game->NextLevel();
    EXPECT_EQ(Rows(),
              (std::vector<AnalyticsRow>{Row("start", "Level_1"), Row("complete", "Level_1"),
                                         Row("start", "Level_2")}));
}

TEST_F(LevelAnalyticsTest, ALossReportsAFailAndKeepsTheCounter) {
    game->LevelEnd(false);
    game->LevelEnd(true); // a second end of the same attempt reports nothing
    EXPECT_EQ(Counter(), -1);
    game->RestartLevel();
    game->LevelEnd(false);
    // Restarting opens a new attempt, so the second fail is reported, while the late win above
    // left no event.
    EXPECT_EQ(Rows(), (std::vector<AnalyticsRow>{Row("start", "Level_1"), Row("fail", "Level_1"),
                                                 Row("start", "Level_1"), Row("fail", "Level_1")}));
}

TEST_F(LevelAnalyticsTest, ARestartWithoutAnEndReportsASecondStartAndNoFail) {
    game->RestartLevel();
    EXPECT_EQ(Rows(),
              (std::vector<AnalyticsRow>{Row("start", "Level_1"), Row("start", "Level_1")}));
}

TEST_F(LevelAnalyticsTest, TheCounterIsSeparateFromTheLevelNumber) {
    SLS::Data()->Game.Level.SetValue(7); // a jump to another level leaves the counter alone
    game->LoadLevel();
    game->LevelEnd(true);
    EXPECT_EQ(Counter(), 2);
    // The save holds level 7, but events are named from the counter, which nothing had written
    // before this win. NextLevel then moves both on their own tracks: the counter's Level_2 and
    // the saved 8.
    EXPECT_EQ(Rows().back(), Row("complete", "Level_1"));
    game->NextLevel();
    EXPECT_EQ(Rows().back(), Row("start", "Level_2"));
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 8);
}

TEST_F(LevelAnalyticsTest, EachReportIsAGreenLineOfTheLogWindow) {
    // Added after start-up, so the first StartLevel line is not among those expected.
    LogWindow& window = (*world)->AddSystem(std::make_unique<LogWindow>());
    game->LevelEnd(false);
    game->LevelEnd(false); // not reported: no line either
    game->RestartLevel();
    game->LevelEnd(true);
    std::vector<std::string> lines;
    for (const LogWindowLine& l : window.lines()) {
        lines.push_back(l.key + " " + l.value);
        EXPECT_EQ(l.category, "Analytics");
        EXPECT_EQ(l.color, Color::green());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"FailLevel Level_1", "StartLevel Level_1",
                                               "CompleteLevel Level_1"}));
}

} // namespace
