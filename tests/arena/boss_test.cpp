/*
 * Runs the shipped boss in small JSON levels and checks its health, stage colours, fight, death
 * and the win that follows. BossWorld loads a level and finds the boss; a test then feeds it
 * collisions, steps the world and reads the outcome from the boss, the coins, the results and the
 * camera noise. A hit changes health and the target colour at once, while the label, the blink and
 * the death check follow on later steps, so a test has to step before reading those. Hits before
 * platforms->isFinish is set lower health but do not kill.
 */
#include "enemy_world.h"

#include "archery/ArrowHolder.h"
#include "archery/BoosterManager.h"
#include "arena/Animations.h"
#include "arena/Boss.h"
#include "arena/BossDetectArrows.h"
#include "camera/CamRigShake.h"
#include "platform/vcam/VirtualCamera.h"

using arena_test::ArenaWorld;
using arena_test::ExpectColor;
using arena_test::LevelSpec;

namespace {

// The shipped boss in a boss level, with the arena's gates, a camera rig that
// shakes, and one arrow stuck under the arrow holder.
LevelSpec BossLevel(const std::string& bossFields = "") {
    LevelSpec level;
    level.bossLevel = true;
    level.crowd = 0;
    // bossFields is pasted as raw JSON members into the Boss's "set" object, for example
    // "maxHealth": 5 without braces. The separating comma is added only when there are fields,
    // since a trailing comma would break the JSON.
    level.objects = R"({"template": "templates/enemies/boss.json", "position": [0, 0, 20],
        "rotation": [0, 180, 0], "set": {"Boss": {"bossBoosters": {"ref": "gates",
        "component": "BoosterManager"})" +
                    (bossFields.empty() ? "" : ", " + bossFields) + R"(}}},
      {"id": "gates", "name": "Gates", "behaviours": [{"type": "BoosterManager"}],
       "children": [{"name": "Multipliers", "children": [{"name": "Gate"}]}, {"name": "Fire"},
                    {"name": "Ice"}]},
      {"name": "Rig", "behaviours": [{"type": "VirtualCamera"}, {"type": "CamRigShake"}]},
      {"name": "Stuck Arrow"})";
    return level;
}

// Loads a level and keeps raw pointers to the boss and its helpers. If no boss registered itself,
// the constructor returns early and the pointers stay null, so a test that cannot rely on the boss
// has to check boss first.
struct BossWorld {
    explicit BossWorld(LevelSpec level = BossLevel(), double dt = 1.0 / 60) : w(level, dt) {
        // w is built in the initialiser list, so the level is already loaded when the static
        // instance is read here.
        boss = Boss::instance.get();
        if (!boss) return;
        detect = boss->object().GetBehaviour<BossDetectArrows>();
        holder = w.Get<ArrowHolder>("Arrow Holder");
        w.supply->arrowHolder = holder; // the disabled supply never takes it itself
        // Gives the holder one child, so that a child count of 0 after the boss's death proves the
        // arrows were put away.
        w.Find("Stuck Arrow")->SetParent(&holder->object(), true);
        // One frame runs before any test acts, because some tests read the label and the animator
        // state straight after construction.
        w.tw.Step();
    }
    // An arrow of `tag` hitting the boss's collider.
    void Hit(const std::string& tag = "Arrow") {
        // The collision hook is called directly, so no physics is involved and the hit counts at
        // once. The position matters: the hit effect is expected at x 0.5 and y 4. The object made
        // here is not removed afterwards.
        SceneObject* arrow = w.tw->CreateObject("Hitting " + tag);
        arrow->tag = tag;
        arrow->SetPosition({0.5f, 4, 19});
        Collision c;
        c.object = arrow;
        BehaviourHooks::CollisionEnter(*detect, c);
    }
    // No step runs between the hits, so n hits cost n points within a single frame.
    void Hits(int n) {
        for (int i = 0; i < n; ++i)
            Hit();
    }
    // The gain rests at 1; the fight's blow raises it to 3 and the fall to 7, which is how the
    // tests tell the shakes apart.
    float Noise() const { return w.Get<VirtualCamera>("Rig")->noise.amplitudeGain; }
    std::string Label() const { return boss->healthText->text; }
    // This is the colour on show now. It lags behind blinkEndCol, which a hit sets at once and the
    // blink reaches later.
    Color Body() const { return boss->bossRenderer->material().color; }

    ArenaWorld w;
    Boss* boss = nullptr;
    BossDetectArrows* detect = nullptr;
    ArrowHolder* holder = nullptr;
};

TEST(BossTemplate, IsALargeFigureWithItsHealthAboveItAndTenStageColours) {
    BossWorld b;
    ASSERT_NE(b.boss, nullptr);
    SceneObject& o = b.boss->object();
    EXPECT_EQ(o.tag, "Boss");
    EXPECT_EQ(o.layer(), b.w.tw->layers().NameToLayer("Boss"));
    ASSERT_NE(b.detect, nullptr);
    EXPECT_EQ(b.detect->boss.get(), b.boss);
    EXPECT_TRUE(b.detect->bossHitParticlesPref);
    // One colour for each tenth of health lost, indexed 0 to 9.
    EXPECT_EQ(b.boss->blinkVarColor.size(), 10u);
    EXPECT_EQ(&b.boss->bossRenderer->object(), o.GetChild(0));
    ASSERT_TRUE(b.boss->healthText);
    EXPECT_GT(b.boss->healthText->object().position().y, 7.5f) << "above the head";
    EXPECT_EQ(b.Label(), "100");
    EXPECT_FLOAT_EQ(b.boss->health, 100);
    EXPECT_EQ(b.boss->bossAnimator->currentStateName(), "Idle");
    EXPECT_FALSE(b.w.tw.LogContains(LogLevel::Error, "Boss"));
}

TEST(BossHealth, EveryArrowKindCostsOnePointAndLeavesAHitEffect) {
    BossWorld b;
    const int rootsBefore = static_cast<int>(b.w.scene->GetRootObjects().size());
    b.Hit("Arrow");
    b.Hit("FireArrow");
    b.Hit("IceArrow");
    b.Hit("Ground");
    b.Hit("Enemy");
    // Five collisions but three arrow tags: 100 - 3 = 97, so "Ground" and "Enemy" cost nothing.
    EXPECT_FLOAT_EQ(b.boss->health, 97);
    int effects = 0;
    // The effects are looked for among the root objects, so they must not be parented to the boss.
    for (SceneObject* o : b.w.scene->GetRootObjects()) {
        if (o->name != "Boss Hit") continue;
        ++effects;
        EXPECT_NEAR(o->position().x, 0.5f, 1e-4f) << "where the arrow hit";
        EXPECT_NEAR(o->position().y, 4, 1e-4f);
        EXPECT_FLOAT_EQ(o->localScale().x, 10);
        EXPECT_FLOAT_EQ(o->localScale().z, 10);
    }
    EXPECT_EQ(effects, 3);
    EXPECT_GT(static_cast<int>(b.w.scene->GetRootObjects().size()), rootsBefore);
    b.w.tw.StepSeconds(1);
    for (SceneObject* o : b.w.scene->GetRootObjects())
        EXPECT_NE(o->name, "Boss Hit") << "the hit effect removes itself";
    b.w.tw.Step();
    EXPECT_EQ(b.Label(), "97");
}

TEST(BossHealth, PercentRoundsHalvesToTheEvenNeighbour) {
    BossWorld b;
    struct Case {
        float max, curr;
        int percent;
    };
    // Ties show the rounding rule: 5 of 8 is 62.5 and goes down to 62, 3 of 8 is 37.5 and goes up
    // to 38, 5 of 200 is 2.5 and goes to 2. Health below zero gives a negative percentage rather
    // than being clamped.
    const Case cases[] = {{8, 5, 62},  {8, 3, 38},  {8, 1, 12},  {100, 100, 100}, {200, 1, 0},
                          {200, 3, 2}, {200, 5, 2}, {100, 0, 0}, {100, -3, -3},   {30, 29, 97}};
    for (const Case& c : cases)
        EXPECT_EQ(b.boss->CountPercent(c.max, c.curr), c.percent) << c.curr << " of " << c.max;
}

TEST(BossHealth, StageColourAfterEachHitTable) {
    struct Case {
        float maxHealth;
        int hits;
        float health;
        int stage; // index into blinkVarColor after that hit
    };
    // The stage is the rounded percentage lost, divided by ten and rounded down. With 5 of 8 left,
    // 62 percent remains, 38 is lost, and the stage is 3. At zero health the same sum gives 10,
    // one past the last colour, so the index has to be held at 9.
    const Case cases[] = {
        {100, 1, 99, 0},  {100, 10, 90, 1}, {100, 11, 89, 1}, {100, 20, 80, 2},
        {100, 50, 50, 5}, {100, 99, 1, 9},  {100, 100, 0, 9}, // zero keeps the stage-9 colour
        {8, 3, 5, 3},     {8, 5, 3, 6},     {8, 7, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits of " + std::to_string(int(c.maxHealth)));
        // Each row gets its own world, so hits and blinks from one row cannot carry over into the
        // next.
        BossWorld b(BossLevel(R"("maxHealth": )" + std::to_string(c.maxHealth)));
        b.Hits(c.hits);
        EXPECT_FLOAT_EQ(b.boss->health, c.health);
        ExpectColor(b.boss->blinkEndCol, b.boss->blinkVarColor[c.stage], "stage colour");
        // Half a second outlasts the 0.4 s blink, so the body has settled on the colour that
        // blinkEndCol already held at the hit.
        b.w.tw.StepSeconds(0.5);
        ExpectColor(b.Body(), b.boss->blinkVarColor[c.stage], "the body after the blink");
    }
}

TEST(BossHealth, TheBlinkGoesToWhiteIn0point2SecondsThenToTheStageColour) {
    BossWorld b(BossLevel(), 0.05);
    b.boss->health = 86;
    b.Hit(); // 85: stage 1
    const Color stage = b.boss->blinkVarColor[1];
    const Color start = b.Body();
    std::vector<float> green;
    // Frames last 0.05 s, so green[k] is the colour (k + 1) * 0.05 s after the hit: index 3 is 0.2
    // s and index 7 is 0.4 s. At index 0 a quarter of the first tween has passed, and 0.25 to the
    // fourth power is about 0.004 of the way to white.
    for (int frame = 1; frame <= 10; ++frame) {
        b.w.tw.Step();
        green.push_back(b.Body().g);
    }
    // In-quart toward white: barely moved after 0.05 s, white at 0.2 s.
    EXPECT_NEAR(green[0], start.g + (1 - start.g) * std::pow(0.25f, 4), 0.01f);
    EXPECT_NEAR(green[3], 1, 1e-3f) << "white 0.2 s after the hit";
    // In-circ toward the stage colour: there at 0.4 s.
    EXPECT_GT(green[4], stage.g);
    for (int i = 5; i < 8; ++i)
        EXPECT_LT(green[i], green[i - 1]) << "frame " << i + 1;
    EXPECT_NEAR(green[7], stage.g, 1e-3f) << "stage colour 0.4 s after the hit";
    EXPECT_NEAR(green[9], stage.g, 1e-3f);
}

TEST(BossHealth, AShortColourListKeepsItsLastColourAndIsReportedAtLoad) {
    BossWorld b(BossLevel(R"("blinkVarColor": ["#FF0000", "#00FF00", "#0000FF"])"));
    EXPECT_TRUE(b.w.tw.LogContains(LogLevel::Error, "blinkVarColor holds 3 stage colours"));
    // 85 percent is left, which is stage 1 and still inside the three-colour list.
    b.Hits(15);
    ExpectColor(b.boss->blinkEndCol, Color(0, 1, 0, 1), "stage 1");
    // 65 hits in total leave 35 percent, which is stage 6. The list ends at index 2, so the index
    // must be clamped to stay in bounds.
    b.Hits(50);
    ExpectColor(b.boss->blinkEndCol, Color(0, 0, 1, 1), "stage 6 keeps the last colour");
}

TEST(BossHealth, TheLabelShowsHealthAsAPlainDecimal) {
    BossWorld b;
    for (auto [health, text] :
         {std::pair{100.0f, "100"}, {12.5f, "12.5"}, {0.0f, "0"}, {-3.0f, "-3"}}) {
        // Writing health directly reaches 12.5, which one-point hits from 100 cannot, and shows
        // that a step refreshes the label without any hit.
        b.boss->health = health;
        b.w.tw.Step();
        EXPECT_EQ(b.Label(), text);
    }
}

TEST(BossFight, FightsEveryFrameOfTheFinishAndItsBlowShakesTheCamera) {
    BossWorld b(BossLevel(R"("enableShake": false)"));
    b.w.tw.Step(10);
    EXPECT_FALSE(b.boss->bossAnimator->GetBool("Fight")) << "waiting before the finish";
    EXPECT_FLOAT_EQ(b.Noise(), 1) << "no shake yet";
    b.w.platforms->isFinish = true;
    b.w.tw.Step();
    EXPECT_TRUE(b.boss->bossAnimator->GetBool("Fight"));
    // Clearing the flag by hand tells a value set on each frame apart from one set once when the
    // finish began.
    b.boss->bossAnimator->SetBool("Fight", false);
    b.w.tw.Step();
    EXPECT_TRUE(b.boss->bossAnimator->GetBool("Fight")) << "set again every frame";
    // The fight clip's blow sends "BossHit": a shake of 3 whatever enableShake says.
    bool shook = false;
    // The cap of 240 frames is 4 s, so a blow that never comes fails the test instead of hanging
    // it. The threshold of 2.5 lies between the resting gain of 1 and the blow's 3.
    for (int frame = 0; frame < 240 && !shook; ++frame) {
        b.w.tw.Step();
        shook = b.Noise() > 2.5f;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(b.boss->bossAnimator->currentStateName(), "Fight");
    EXPECT_TRUE(b.w.results.empty());
}

TEST(BossDeath, AtZeroInTheFinishItPaysOnceClearsArrowsAndGatesAndItsFallWins) {
    BossWorld b(BossLevel(R"("maxHealth": 5)"));
    b.Hits(5);
    // Health is already 0 here, so these frames show that the death check waits for the finish.
    b.w.tw.Step(5);
    EXPECT_FALSE(b.boss->healthChecked) << "hits before the finish lower health but kill nothing";
    EXPECT_EQ(b.w.Coins(), 0);

    b.w.platforms->isFinish = true;
    b.w.tw.Step(); // the first frame of the finish
    EXPECT_TRUE(b.boss->healthChecked);
    EXPECT_EQ(b.w.Coins(), 500) << "paid when it dies, not when it falls";
    EXPECT_FALSE(b.boss->healthText->object().activeSelf());
    ASSERT_GT(b.boss->healthText->object().childCount(), 0);
    EXPECT_FALSE(b.boss->healthText->object().GetChild(0)->activeInHierarchy()) << "its badge too";
    EXPECT_TRUE(b.boss->bossAnimator->GetBool(Animations::IsDead));
    EXPECT_TRUE(b.w.score->gameOver);
    EXPECT_EQ(b.holder->object().childCount(), 0) << "arrows put away";
    EXPECT_FALSE(b.w.Find("Gates/Multipliers/Gate")->activeSelf()) << "the arena's gates removed";
    EXPECT_TRUE(b.w.results.empty()) << "the level is won by the fall";

    b.Hit(); // hits after death go on lowering health and blinking
    EXPECT_FLOAT_EQ(b.boss->health, -1);

    // The fall clip ends with "BossFall" (1.6 s): shake, a medium tap, the win.
    int frames = 0;
    // The count starts after the frame in which the boss died, and the cap of 300 frames (5 s)
    // ends the loop if the fall event never arrives.
    while (b.w.results.empty() && frames < 300) {
        b.w.tw.Step();
        ++frames;
    }
    EXPECT_EQ(b.w.results, std::vector<bool>{true});
    // The tolerance accepts 1.55 s to 1.85 s, that is 93 to 111 frames.
    EXPECT_NEAR(frames / 60.0, 1.6 + 0.1, 0.15) << "at the fall clip's end";
    EXPECT_NEAR(b.Noise(), 7, 0.2f);
    EXPECT_EQ(b.w.MediumTaps(), 1);
    // More than 3 s of further frames would reveal a second payment or a second win.
    b.w.tw.Step(200);
    EXPECT_EQ(b.w.Coins(), 500) << "once";
    EXPECT_EQ(b.w.results.size(), 1u);
}

TEST(BossDeath, WithoutShakeTheFallStillWinsButNeitherShakesNorTaps) {
    BossWorld b(BossLevel(R"("enableShake": false)"));
    // The message is sent by hand to a boss at full health and before the finish, so the win
    // depends on "BossFall" alone. An unknown message such as "Footstep" adds no result.
    b.boss->AlertObservers("BossFall");
    EXPECT_EQ(b.w.results, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(b.Noise(), 1);
    EXPECT_EQ(b.w.MediumTaps(), 0);
    b.boss->AlertObservers("Footstep");
    EXPECT_EQ(b.w.results.size(), 1u);
}

TEST(BossPhysics, AnArrowShotIntoTheBossSticksAndCostsAPoint) {
    LevelSpec level = BossLevel();
    level.objects += R"(, {"template": "templates/archery/arrow.json", "name": "Shot",
        "position": [0, 4, 10]})";
    BossWorld b(level);
    Arrow* arrow = b.w.Find("Shot")->GetBehaviour<Arrow>();
    arrow->Shoot(30);
    // The engine's own collision has to reach the boss here, without the Hit helper. Exactly one
    // point is lost, so an arrow that stays stuck must not count again.
    b.w.tw.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(b.boss->health, 99);
}

} // namespace

namespace {

TEST(BossSandbox, ThePlayerLandsBeforeTheBossWhoFightsDiesAndClearsItsGates) {
    LevelSpec level;
    level.file = "scenes/boss_sandbox.json";
    ArenaWorld w(level);
    ASSERT_NE(w.scene, nullptr);
    Boss* boss = Boss::instance.get();
    ASSERT_NE(boss, nullptr);
    w.tw.StepSeconds(2); // the empty first cluster sends the player on at once
    EXPECT_TRUE(w.platforms->isFinish);
    EXPECT_TRUE(boss->bossAnimator->GetBool("Fight"));
    EXPECT_EQ(boss->healthText->text, "20");
    EXPECT_FALSE(w.score->gameOver);
    SceneObject* gate = w.Find("Boss Gates/Multipliers/x3");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->activeSelf());

    BossDetectArrows* detect = boss->object().GetBehaviour<BossDetectArrows>();
    SceneObject* arrow = w.tw->CreateObject("Arrow");
    arrow->tag = "Arrow";
    Collision hit;
    hit.object = arrow;
    // The same arrow object is reported 20 times, and each report costs a point, which takes the
    // boss from 20 to 0. The death itself waits for the step that follows.
    for (int i = 0; i < 20; ++i)
        BehaviourHooks::CollisionEnter(*detect, hit);
    w.tw.Step();
    EXPECT_TRUE(boss->healthChecked);
    EXPECT_TRUE(w.score->gameOver);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_FALSE(w.tw.LogContains(LogLevel::Error, ""));
}

} // namespace
