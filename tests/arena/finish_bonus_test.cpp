/*
 * Checks the finish bonus from both ends: how the counter shows a number, and how kills among the
 * runners produce it. The counter tests write isFinish, gameOver and finishBonus into the managers
 * by hand, step a frame and read the scale, text, colour and offset. The lane tests place runners
 * beside the labels and hit them through trigger contacts, so that the hit raises finishBonus and
 * the later death message pays the coins. A change in the managers needs a step before the counter
 * is read.
 */
#include "enemy_world.h"

#include "arena/Finish.h"
#include "arena/FinishBonus.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

using arena_test::ArenaWorld;
using arena_test::ExpectColor;
using arena_test::LevelSpec;

namespace {

constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// The shipped bonus counter on a canvas and the shipped finish area.
LevelSpec FinishLevel(bool bossLevel = false) {
    LevelSpec level;
    level.bossLevel = bossLevel;
    level.objects =
        R"({"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"template": "templates/enemies/finish_bonus.json"}]},
      {"template": "templates/enemies/finish_area.json", "position": [0, 0, 40]})";
    return level;
}

struct BonusWorld {
    explicit BonusWorld(bool bossLevel = false) : w(FinishLevel(bossLevel)) {
        bonus = w.Get<FinishBonus>("Canvas/Finish Bonus");
        if (!bonus) return;
        count = bonus->bonusTextObj->GetBehaviour<RectTransform>();
        // Taken before the first frame, so that jitter is measured from the laid-out position and
        // not from one already shifted.
        rest = count->anchoredPosition;
        w.tw.Step();
    }
    // The counter is hidden through its x scale and not switched off, so its text and colour can
    // be read, and keep changing, while it is hidden.
    bool Shown() const { return bonus->object().localScale().x == 1; }
    Color TextColor() const { return bonus->bonusText->color; }
    std::string Text() const { return bonus->bonusText->text; }
    float Offset() const {
        const Vector2 d = count->anchoredPosition - rest;
        return std::sqrt(d.x * d.x + d.y * d.y);
    }

    ArenaWorld w;
    FinishBonus* bonus = nullptr;
    RectTransform* count = nullptr;
    Vector2 rest;
};

TEST(FinishLabels, TheAreaShowsLanesX2ToX10) {
    BonusWorld b;
    for (int m = 2; m <= 10; ++m) {
        const std::string name = "x" + std::to_string(m);
        Finish* label = b.w.Get<Finish>("Finish Area/Labels/" + name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->multiplier, m);
        EXPECT_EQ(label->multiplierText->text, name) << "\"x\" and the multiplier";
    }
    EXPECT_FALSE(b.w.tw.LogContains(LogLevel::Error, "Finish"));
}

TEST(FinishBonus, ShownFromTheFirstFinishKillUntilTheEndAndNeverInABossLevel) {
    struct Case {
        const char* what;
        bool bossLevel, finish, gameOver;
        int bonus;
        bool shown;
    };
    // Showing needs four things together: no boss level, the finish reached, the game not over and
    // a bonus above zero. Each hidden row breaks exactly one of them.
    const Case cases[] = {
        {"no kill yet", false, true, false, 0, false},
        {"the first runner down", false, true, false, 2, true},
        {"before the finish", false, false, false, 3, false},
        {"after the end", false, true, true, 3, false},
        {"a boss level", true, true, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BonusWorld b(c.bossLevel);
        b.w.platforms->isFinish = c.finish;
        b.w.score->gameOver = c.gameOver;
        b.w.enemies->finishBonus = c.bonus;
        b.w.tw.Step();
        EXPECT_EQ(b.Shown(), c.shown);
        EXPECT_FLOAT_EQ(b.bonus->object().localScale().y, 1);
        EXPECT_FLOAT_EQ(b.bonus->object().localScale().z, 0);
        EXPECT_EQ(b.Text(), "x" + std::to_string(c.bonus));
    }
}

TEST(FinishBonus, CountsUpWhiteThenYellowWithinFourThenRedWithinEight) {
    BonusWorld b;
    b.w.platforms->isFinish = true;
    struct Case {
        int bonus;
        Color color;
        float maxOffset;
    };
    // The values sit on both sides of each limit, 24 and 25, then 49 and 50. One world runs
    // through them all, so the look has to change over as the bonus climbs.
    const Case cases[] = {{1, Color::white(), 0}, {24, Color::white(), 0}, {25, kYellow, 4},
                          {49, kYellow, 4},       {50, Color::red(), 8},   {80, Color::red(), 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        b.w.enemies->finishBonus = c.bonus;
        float largest = 0;
        std::vector<float> offsets;
        for (int frame = 0; frame < 30; ++frame) {
            b.w.tw.Step();
            offsets.push_back(b.Offset());
            largest = std::max(largest, b.Offset());
        }
        EXPECT_EQ(b.Text(), "x" + std::to_string(c.bonus));
        ExpectColor(b.TextColor(), c.color, "colour");
        EXPECT_LE(largest, c.maxOffset + 1e-3f);
        // Within 30 frames the jitter has to pass 60% of its limit, which is 2.4 of 4 or 4.8 of 8.
        // Below 25 the counter must stay at rest.
        if (c.maxOffset > 0) {
            EXPECT_GT(largest, c.maxOffset * 0.6f) << "it jitters";
            EXPECT_NE(offsets[10], offsets[11]) << "a new offset every frame";
        }
    }
}

TEST(FinishLanes, ARunnerPaysItsCoinsTimesTheLaneItFallsInAndTheCounterAddsTheLane) {
    BonusWorld b;
    b.w.tw.Step(); // the crowd is laid out
    b.w.platforms->isFinish = true;
    SceneObject* crowd = b.w.Find("Finish Area/Crowd");
    ASSERT_GE(crowd->childCount(), 5);
    struct Case {
        const char* what;
        const char* lane;  // the label the runner falls beside
        Vector3 off;       // from the label's middle
        const char* arrow; // the kind of arrow that kills it
        int lanePays, coins;
    };
    // Coins are the value times the lane: 10 * 2 = 20, 10 * 7 = 70, (10 + 15) * 4 = 100 with the
    // fire bonus, and 10 * 10 = 100. The offsets show that moving sideways does not change the
    // lane, that 2.2 short of a label still counts as its lane, and that x10 also holds beyond its
    // label.
    const Case cases[] = {
        {"on the x2 band", "x2", {0, 0, 0}, "Arrow", 2, 20},
        {"off to the side and short of x7", "x7", {4, 0, -2.2f}, "Arrow", 7, 70},
        {"a fire arrow pays its bonus before the lane", "x4", {-3, 0, 1}, "FireArrow", 4, 100},
        {"past the last band", "x10", {0, 0, 5}, "Arrow", 10, 100},
    };
    int bonus = 0;
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Enemy* runner = crowd->GetChild(i)->GetBehaviour<Enemy>();
        runner->scoreValue = 10;
        const Vector3 lane = b.w.Find(std::string("Finish Area/Labels/") + c.lane)->position();
        runner->object().SetPosition(lane + c.off);
        const int coins = b.w.Coins();
        // The hit comes before any step, or the runner could run on from where it was put. It adds
        // the lane to the bonus at once, giving 2, 9, 13 and 23 over the four cases.
        ArenaWorld::Enter(*runner, *b.w.Toucher(c.arrow));
        bonus += c.lanePays;
        EXPECT_EQ(b.w.enemies->finishBonus, bonus);
        EXPECT_EQ(b.w.enemies->finishEnemiesKilled, i + 1);
        b.w.tw.Step();
        EXPECT_TRUE(b.Shown());
        EXPECT_EQ(b.Text(), "x" + std::to_string(bonus)) << "the counter adds the lane's number";
        EXPECT_EQ(b.w.Coins(), coins) << "nothing paid before the death completes";
        runner->AlertObservers("IsDead");
        EXPECT_EQ(b.w.Coins(), coins + c.coins);
    }
}

TEST(FinishLanes, ARunnerOutThroughTheEndOrAKillBeforeTheFinishAddsNothing) {
    BonusWorld b;
    b.w.tw.Step();
    SceneObject* crowd = b.w.Find("Finish Area/Crowd");
    const Vector3 far = b.w.Find("Finish Area/Labels/x9")->position();

    Enemy* early = crowd->GetChild(0)->GetBehaviour<Enemy>();
    early->scoreValue = 10;
    // Both runners are put at x9, so a lane applied by mistake would pay 90 instead of 10.
    early->object().SetPosition(far);
    ArenaWorld::Enter(*early, *b.w.Toucher("Arrow"));
    early->AlertObservers("IsDead");
    EXPECT_EQ(b.w.Coins(), 10) << "before the finish a runner is a plain enemy";

    b.w.platforms->isFinish = true;
    Enemy* escaped = crowd->GetChild(1)->GetBehaviour<Enemy>();
    escaped->scoreValue = 10;
    escaped->object().SetPosition(far);
    // The order matters: the zone first takes the runner out of the finish crowd, and the arrow
    // then kills it as an ordinary enemy although isFinish is set.
    ArenaWorld::Enter(*escaped, *b.w.Toucher("Destroyer"));
    ArenaWorld::Enter(*escaped, *b.w.Toucher("Arrow"));
    escaped->AlertObservers("IsDead");
    EXPECT_EQ(b.w.enemies->finishBonus, 0);
    EXPECT_EQ(b.w.Coins(), 20) << "out of the crowd: its plain coins";
    b.w.tw.Step();
    EXPECT_FALSE(b.Shown()) << "no bonus yet";
}

TEST(FinishBonus, TheEndHidesTheCounterAndBelow25ItTurnsWhite) {
    BonusWorld b;
    b.w.tw.Step();
    b.w.platforms->isFinish = true;
    b.w.enemies->finishBonus = 30; // yellow
    b.w.tw.Step();
    EXPECT_TRUE(b.Shown());
    b.w.score->gameOver = true;
    b.w.tw.Step();
    EXPECT_FALSE(b.Shown());
    ExpectColor(b.TextColor(), kYellow, "a bonus of 30 keeps the counter yellow even hidden");
    // Lowering the number while the counter is hidden shows that the colour follows the bonus down
    // as well as up.
    b.w.enemies->finishBonus = 10;
    b.w.tw.Step();
    ExpectColor(b.TextColor(), Color::white(), "hidden below 25: white");
}

} // namespace
