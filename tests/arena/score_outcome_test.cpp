/*
 * Pins down when ScoreManager declares a level won, lost or still open, and that it gives a
 * decision only once. Most tests build an ArenaWorld, use Arrange to set arrows, enemies and the
 * finish and boss flags, then trigger one of three paths: a direct GameOverCheck call as on a
 * landing, the static Enemy::OnDeath event, or plain frame steps. The verdict is read from
 * w.results, where true is a win and false a loss, and from gameOver, which is set as soon as a
 * decision is made even if its result comes later. Arrange has to come before the first Step,
 * because a step can itself decide the level. Delayed results are timed by counting frames of
 * 0.125 s.
 */
#include "enemy_world.h"

#include "arena/Boss.h"

using arena_test::ArenaWorld;
using arena_test::LevelSpec;

namespace {

enum class Outcome { None, Win, Loss, WinLater };

// Lets EXPECT_STREQ print a mismatch in words instead of enumerator numbers.
const char* Name(Outcome o) {
    switch (o) {
    case Outcome::None:
        return "nothing";
    case Outcome::Win:
        return "win";
    case Outcome::Loss:
        return "loss";
    case Outcome::WinLater:
        return "win 1.5 s later";
    }
    return "?";
}

// The field order matters: the tests fill this by position, so {0, false, 2, true, false} means no
// arrows, none in flight, two platform enemies, at the finish, not a boss level.
struct Situation {
    int arrowsLeft;
    bool inFlight;
    int platformEnemies;
    bool finish;
    bool boss;
};

// Gives, for example, "arrows 0, in flight, platform enemies 2", which names the failing table row
// in the trace.
std::string Describe(const Situation& s) {
    return "arrows " + std::to_string(s.arrowsLeft) + (s.inFlight ? ", in flight" : "") +
           ", platform enemies " + std::to_string(s.platformEnemies) +
           (s.finish ? ", finish" : "") + (s.boss ? ", boss level" : "");
}

// A level in the given situation, before its first frame (nothing decided yet).
void Arrange(ArenaWorld& w, const Situation& s) {
    w.SetArrows(s.arrowsLeft, s.inFlight);
    w.platforms->isFinish = s.finish;
    w.platforms->isBossLevel = s.boss;
    for (int i = 0; i < s.platformEnemies; ++i)
        w.enemies->AddEnemy(w.tw->CreateObject("Platform enemy " + std::to_string(i)));
}

// What was decided: at once, after 1.5 s, or not at all.
Outcome Observe(ArenaWorld& w, double dt) {
    if (!w.results.empty()) return w.results[0] ? Outcome::Win : Outcome::Loss;
    // No frame is stepped for an undecided case, so the per-frame rules cannot add a verdict to
    // what the landing check alone gave.
    if (!w.score->gameOver) return Outcome::None;
    // Scheduled: the per-frame steps decide nothing more once gameOver is set.
    int frames = static_cast<int>(1.5 / dt);
    // With dt 0.125, frames is 12: eleven steps must bring no result and the twelfth must bring
    // it. 0.125 is exact in binary, so the cast above loses no frame.
    w.tw.Step(frames - 1);
    if (!w.results.empty()) return Outcome::None; // too early: not the 1.5 s win
    w.tw.Step(1);
    // Comparing the whole vector means a loss, or a second result in the same frame, does not pass
    // for the delayed win.
    return w.results == std::vector<bool>{true} ? Outcome::WinLater : Outcome::None;
}

TEST(ScoreManagerLandingCheck, DecidesByTheFirstRuleThatApplies) {
    const double dt = 0.125; // whole frames for the delays
    struct Case {
        Situation s;
        Outcome expected;
    };
    // Read together, the rows give the order of the rules: an arrow left decides nothing;
    // otherwise a platform enemy left loses, even at the finish or with an arrow in flight;
    // otherwise the finish wins after the delay, except on a boss level; otherwise cleared
    // platforms win at once if no arrow flies.
    const Case cases[] = {
        {{0, false, 0, false, false}, Outcome::Win},
        {{0, true, 0, false, false}, Outcome::None}, // cleared, but an arrow still flies
        {{1, false, 0, false, false}, Outcome::None},
        {{0, false, 2, false, false}, Outcome::Loss},
        {{0, true, 2, false, false}, Outcome::Loss}, // a miss loses whatever else flies
        {{0, false, 2, true, false}, Outcome::Loss},
        {{1, false, 2, false, false}, Outcome::None},
        {{0, true, 0, true, false}, Outcome::WinLater},
        {{0, false, 0, true, false}, Outcome::WinLater},
        {{0, false, 0, true, true}, Outcome::None}, // the boss decides its own level
        {{2, false, 0, true, false}, Outcome::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.s));
        // A new world for each row, since gameOver and results would carry over and block the next
        // decision.
        ArenaWorld w({}, dt);
        Arrange(w, c.s);
        w.score->GameOverCheck();
        const bool decided = c.expected != Outcome::None;
        // Has to be checked before Observe, which may step frames.
        EXPECT_EQ(w.score->gameOver, decided) << "gameOver is set at once, also for a later win";
        EXPECT_STREQ(Name(Observe(w, dt)), Name(c.expected));
        EXPECT_LE(w.results.size(), 1u);
    }
}

TEST(ScoreManagerLandingCheck, DecidesNothingOnceGameOverIsSet) {
    ArenaWorld w;
    // The same situation loses at once in the table above, so only the preset gameOver can hold
    // the result back.
    Arrange(w, {0, false, 2, false, false});
    w.score->gameOver = true;
    w.score->GameOverCheck();
    w.tw.Step(5);
    EXPECT_TRUE(w.results.empty());
}

TEST(ScoreManagerEnemyDeath, WinsOnlyAtTheFinishWithNoArrowLeftOrFlying) {
    struct Case {
        int arrows;
        bool finish, inFlight, wins;
    };
    const Case cases[] = {
        {0, true, false, true},
        {0, true, true, false},
        {1, true, false, false},
        {0, false, false, false}, // before the finish a death alone decides nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.arrows) + (c.finish ? " finish" : "") +
                     (c.inFlight ? " in flight" : ""));
        ArenaWorld w;
        // One platform enemy stays registered in each case, so the win at the finish does not
        // depend on that list being empty.
        Arrange(w, {c.arrows, c.inFlight, 1, c.finish, false});
        // Invoked without a step, so the result has to arrive inside the event call itself.
        Enemy::OnDeath->Invoke();
        EXPECT_EQ(w.results, c.wins ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(w.score->gameOver, c.wins);
    }
}

TEST(ScoreManagerEnemyDeath, ListensOnlyWhileEnabled) {
    ArenaWorld w;
    Arrange(w, {0, false, 0, true, false});
    w.score->SetEnabled(false);
    Enemy::OnDeath->Invoke();
    EXPECT_TRUE(w.results.empty());
    w.score->SetEnabled(true);
    Enemy::OnDeath->Invoke();
    EXPECT_EQ(w.results, std::vector<bool>{true});
    Enemy::OnDeath->Invoke();
    EXPECT_EQ(w.results.size(), 1u) << "decided once";
}

TEST(ScoreManagerEachFrame, AnEmptyFinishCrowdWinsAtOnceEvenWithArrowsLeft) {
    ArenaWorld w;
    // Three arrows left and one in flight rule out the landing and death wins, leaving the emptied
    // crowd as the only cause.
    Arrange(w, {3, true, 0, true, false});
    w.tw.Step(3);
    EXPECT_TRUE(w.results.empty());
    w.enemies->finishEnemies.clear(); // the last runner killed or out of its lane
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{true});
    EXPECT_TRUE(w.score->isFinishEmeniesRan);
    // The crowd list is still empty in these frames and must not win again.
    w.tw.Step(10);
    EXPECT_EQ(w.results.size(), 1u);
}

// A crowd of none is no win before the first shot: the level is won in the
// first frame at the finish.
TEST(ScoreManagerEachFrame, ALevelWithoutACrowdIsWonInItsFirstFrameAtTheFinish) {
    ArenaWorld w(LevelSpec{.crowd = 0});
    for (int frame = 0; frame < 30; ++frame) {
        w.tw.Step();
        ASSERT_TRUE(w.results.empty()) << "frame " << frame;
    }
    w.platforms->isFinish = true;
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{true});
}

TEST(ScoreManagerEachFrame, ABossLevelNeverLooksAtTheCrowd) {
    ArenaWorld w(LevelSpec{.bossLevel = true, .crowd = 0});
    w.tw.Step(10);
    EXPECT_TRUE(w.results.empty());
    // Also shows that no delayed result is pending.
    EXPECT_FALSE(w.score->gameOver);
}

TEST(ScoreManagerEachFrame, ClearedPlatformsWithoutArrowsAreCheckedUntilNoArrowFlies) {
    ArenaWorld w;
    Arrange(w, {0, true, 0, false, false}); // the last arrow killed the last enemy and flies on
    w.tw.Step();
    // Being checked once must not end the checking: the win below comes after this flag is set.
    EXPECT_TRUE(w.score->gameOverChecked);
    for (int frame = 0; frame < 120; ++frame) {
        w.tw.Step();
        ASSERT_TRUE(w.results.empty()) << "frame " << frame << ": still in flight";
    }
    w.SetInFlight(false); // it fell out of the level without landing anywhere
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{true}) << "won without a landing to check it";
}

TEST(ScoreManagerEachFrame, NoArrowLeftOrFlyingWithEnemiesLeftLosesInTheNextFrame) {
    // No landing is to come: the per-frame check decides.
    ArenaWorld w;
    Arrange(w, {0, false, 1, false, false});
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{false});
    // A landing check after the loss must add no second result.
    w.score->GameOverCheck();
    w.tw.Step(30);
    EXPECT_EQ(w.results.size(), 1u);
}

TEST(ScoreManagerEachFrame, AnArrowStillUnderTheHolderKeepsTheLevelOpen) {
    // The last arrow hit an enemy and left the list, but flies on and may hit more.
    ArenaWorld w;
    Arrange(w, {0, true, 1, false, false});
    // Cleared on its own, after Arrange has put the arrow in flight, so the arrow under the holder
    // must be enough to hold back the loss.
    w.supply->isArrowShoot = false;
    for (int frame = 0; frame < 60; ++frame) {
        w.tw.Step();
        ASSERT_TRUE(w.results.empty()) << "frame " << frame;
    }
    w.SetInFlight(false); // back in the pool
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{false});
}

TEST(ScoreManagerEachFrame, ABossOutOfArrowsLosesTwoAndAHalfSecondsLater) {
    const double dt = 0.125;
    ArenaWorld w(LevelSpec{.bossLevel = true}, dt);
    Arrange(w, {1, true, 0, true, true});
    w.tw.Step(4);
    EXPECT_FALSE(w.score->gameOver);
    w.supply->arrowsAmount = 0; // the last arrow is shot
    w.tw.Step();
    EXPECT_TRUE(w.score->gameOver) << "in the first frame after the shot";
    // The frame that set gameOver counts as 0. Frames 1 to 19 reach 2.375 s, and the twentieth,
    // stepped after the loop, reaches 2.5 s.
    for (int frame = 1; frame < 20; ++frame) {
        w.tw.Step();
        ASSERT_TRUE(w.results.empty()) << frame * dt << " s after";
    }
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{false}) << "2.5 s after";
    w.tw.Step(40);
    EXPECT_EQ(w.results.size(), 1u);
}

TEST(ScoreManagerEachFrame, FinishKillsDuringTheDelayedWinCountButDecideNothing) {
    const double dt = 0.125;
    ArenaWorld w({}, dt);
    Arrange(w, {0, false, 0, true, false});
    w.tw.Step();
    w.score->GameOverCheck(); // the last arrow lands at the finish
    ASSERT_TRUE(w.score->gameOver);
    w.tw.Step(4);
    // An emptied crowd or a death at the finish would each win at once in the tests above; with
    // gameOver set, neither may bring the scheduled win forward.
    w.enemies->finishEnemiesKilled += 3;
    w.enemies->finishEnemies.clear();
    Enemy::OnDeath->Invoke();
    // Four frames before and seven here make 11, or 1.375 s; the next step completes the 12 frames
    // of the delay.
    w.tw.Step(7);
    EXPECT_TRUE(w.results.empty()) << "1.5 s have not passed";
    w.tw.Step();
    EXPECT_EQ(w.results, std::vector<bool>{true});
}

TEST(ScoreManagerEachFrame, TheBossFallingInsideTheDelayedLossGivesOneResult) {
    const double dt = 0.125;
    LevelSpec level{.bossLevel = true};
    level.objects = R"({"name": "Boss", "behaviours": [{"type": "Boss", "blinkVarColor":
        ["#000000", "#000000", "#000000", "#000000", "#000000", "#000000", "#000000",
         "#000000", "#000000", "#000000"]}],
      "children": [{"name": "Body", "behaviours": [{"type": "MeshRenderer"}]}]})";
    ArenaWorld w(level, dt);
    Arrange(w, {0, true, 0, true, true});
    w.tw.Step(); // the loss is scheduled
    ASSERT_TRUE(w.score->gameOver);
    // One second into the 2.5 s delay, so the boss falls while the loss is still pending.
    w.tw.Step(8);
    // The win is reported although gameOver is already set, so the boss's result is not held back
    // by that flag.
    Boss::instance->AlertObservers("BossFall"); // the killing arrow had been in flight
    EXPECT_EQ(w.results, std::vector<bool>{true});
    // Runs to frame 28 after the scheduling, past frame 20 where the loss falls due.
    w.tw.Step(20);
    EXPECT_EQ(w.results, std::vector<bool>{true}) << "the scheduled loss does not follow";
    // The log line shows that the loss did come due and was dropped.
    EXPECT_TRUE(w.tw.LogContains("a later loss is ignored"));
}

TEST(ScoreManagerNullSafety, WithoutTheOtherSingletonsNothingIsDecidedAndNothingBreaks) {
    TestWorld tw;
    // ScoreManager is the only behaviour in this scene, so each of the three paths runs without
    // arrow, enemy or platform managers.
    Scene* scene = tw.LoadJson(R"({"objects": [
      {"name": "Score", "behaviours": [{"type": "ScoreManager"}]}]})");
    ASSERT_NE(scene, nullptr);
    ScoreManager* score = ScoreManager::instance.get();
    ASSERT_NE(score, nullptr);
    tw.Step(10);
    score->GameOverCheck();
    Enemy::OnDeath->Invoke();
    EXPECT_FALSE(score->gameOver);
}

TEST(ScoreManagerNullSafety, ADecisionWithoutAGameControllerIsKept) {
    TestWorld tw;
    ASSERT_NE(tw.LoadJson(R"({"objects": [
      {"name": "Supply", "behaviours": [{"type": "ArrowManager", "enabled": false, "arrowsAmount": 0}]},
      {"name": "Enemies", "behaviours": [{"type": "EnemyManager"}]},
      {"name": "Score", "behaviours": [{"type": "ScoreManager"}]}]})"),
              nullptr);
    tw.Step(); // no crowd: won on the first frame, with nobody to tell
    // With no results list to read here, gameOver is the evidence that the decision was made and
    // kept.
    EXPECT_TRUE(ScoreManager::instance->gameOver);
}

TEST(ScoreManagerRegistration, TheFirstManagerStaysRegistered) {
    ArenaWorld w;
    ScoreManager* first = w.score;
    SceneObject* second = w.tw->CreateObject("Second");
    // Adding a second manager while the first is alive must not replace the instance that other
    // code reaches.
    second->AddBehaviour<ScoreManager>();
    EXPECT_EQ(ScoreManager::instance.get(), first);
}

} // namespace
