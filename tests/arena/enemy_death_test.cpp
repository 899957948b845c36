/*
 * Hits, paints, runs and kills a single enemy, and checks the effect on coins, kill counts, its
 * holder and its material. EnemyLevel builds a world and runs the enemy's first frame; the tests
 * then mostly hand contacts straight to its trigger hooks and step the clock. A hit acts at once
 * on the dead flag, the lists, the death event and the material, while coins and removal wait
 * until the clip's message or the frozen countdown completes the death. The last test lets physics
 * make the contact instead.
 */
#include "enemy_world.h"

#include "arena/Animations.h"

using arena_test::ArenaWorld;
using arena_test::ExpectColor;
using arena_test::LevelSpec;

namespace {

// Frames of 1/64 s add up exactly, so countdowns end on a known frame.
constexpr double kDt = 1.0 / 64;

// The shipped enemy standing on a platform's holder.
LevelSpec OnePlatformEnemy() {
    LevelSpec level;
    // The child sits at its holder's origin, so the enemy stands at (2, 1, 10) in the world; the
    // blood and physics tests count on these numbers.
    level.objects = R"({"name": "Holder", "position": [2, 1, 10], "children": [
        {"template": "templates/enemies/enemy.json", "name": "Grunt", "position": [0, 0, 0]}]})";
    return level;
}

// Owns the world and keeps pointers into it. `grunt` must not be used once the death has
// completed; from then on a test asks Alive() and looks at the holder and the managers.
struct EnemyLevel {
    // A missing enemy leaves `grunt` null and skips the setup, so a test can assert on it instead
    // of crashing here.
    explicit EnemyLevel(LevelSpec level = OnePlatformEnemy(), double dt = kDt) : w(level, dt) {
        holder = w.Find("Holder");
        grunt = w.Get<Enemy>("Holder/Grunt");
        ref = grunt;
        if (!grunt) return;
        // A fixed base value makes the payouts computable: 10 for a plain arrow, 10 + 15 = 25 for
        // fire and 10 + 25 = 35 for ice, whatever the template holds.
        grunt->scoreValue = 10;
        w.enemies->AddEnemy(&grunt->object());
        w.tw.Step(); // the enemy's first frame
    }
    Color BodyColor() const { return grunt->enemyRenderer->material().color; }
    bool Alive() const { return static_cast<bool>(ref); }

    ArenaWorld w;
    SceneObject* holder = nullptr;
    Enemy* grunt = nullptr;
    Ref<Enemy> ref;
};

TEST(EnemyTemplate, HasTheAnimatorTheTriggerAndTheColouredBodyTheCodeNeeds) {
    EnemyLevel e;
    ASSERT_NE(e.grunt, nullptr);
    SceneObject& o = e.grunt->object();
    EXPECT_EQ(o.tag, "Enemy");
    EXPECT_EQ(o.layer(), e.w.tw->layers().NameToLayer("Enemy"));
    ASSERT_NE(o.GetBehaviour<Collider>(), nullptr);
    EXPECT_TRUE(o.GetBehaviour<Collider>()->isTrigger);
    ASSERT_NE(o.GetBehaviour<Rigidbody>(), nullptr);
    EXPECT_TRUE(o.GetBehaviour<Rigidbody>()->isKinematic);
    EXPECT_EQ(e.grunt->anim.get(), o.GetBehaviour<Animator>());
    EXPECT_EQ(e.grunt->enemyHolder.get(), e.holder);
    ASSERT_NE(e.grunt->enemyRenderer.get(), nullptr);
    EXPECT_EQ(&e.grunt->enemyRenderer->object(), o.GetChild(1));
    EXPECT_EQ(e.grunt->anim->currentStateName(), "Idle");
    EXPECT_FALSE(e.w.tw.LogContains(LogLevel::Error, "Enemy"));
}

struct DeathCase {
    const char* tag;
    int coins;            // paid when the death completes
    float animSpeed;      // "AnimationSpeed" after the hit
    bool byCountdown;     // removed by the frozen countdown, not by the clip
    int latestFrame;      // the death is complete by this frame after the hit
    const char* emissive; // the body's emissive after the hit (the death's material)
    const char* look;     // the effect the death puts on the figure ("" for none)
};

TEST(EnemyDeath, EachKindPaysItsCoinsOnceAndOnlyWhenTheDeathCompletes) {
    // The clip deaths get one frame of slack: 1.2 / 2 = 0.6 s is 38.4 steps, done on frame 39 with
    // 40 allowed, and 1.2 s is 76.8 steps, done on frame 77 with 78 allowed. The countdown gets
    // none.
    const DeathCase cases[] = {
        // Normal: the 1.2 s clip at speed 2 sends "IsDead" 0.6 s (39 frames) on.
        {"Arrow", 10, 2, false, 40, "#000000", ""},
        // Burning: the clip at its own speed, 1.2 s (77 frames); fire material.
        {"FireArrow", 25, 1, false, 78, "#C23A00", "Burning"},
        // Frozen: the clip stands still; removed exactly dieTime (64 frames) later.
        {"IceArrow", 35, 0, true, 64, "#2A6E99", "Ice Block"},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.tag);
        EnemyLevel e;
        ASSERT_NE(e.grunt, nullptr);
        // Created after the level and so destroyed before it, as the listener requires. Its check
        // runs during the raise and pins the order within the hit: the event first, then the
        // removal from the list.
        arena_test::DeathListener deaths([&] {
            EXPECT_EQ(e.w.enemies->enemies.size(), 1u) << "raised before leaving the lists";
        });
        ArenaWorld::Enter(*e.grunt, *e.w.Toucher(c.tag));
        EXPECT_EQ(deaths.count, 1);
        EXPECT_TRUE(e.grunt->isDead);
        EXPECT_TRUE(e.grunt->stopMove);
        EXPECT_TRUE(e.w.enemies->enemies.empty());
        Animator& anim = *e.grunt->anim;
        EXPECT_TRUE(anim.GetBool(Animations::IsDead));
        EXPECT_FALSE(anim.GetBool("Run"));
        EXPECT_FLOAT_EQ(anim.GetFloat(Animations::AnimationSpeed), c.animSpeed);
        int dieVar = anim.GetInteger("DieVar");
        EXPECT_TRUE(dieVar == 1 || dieVar == 2) << dieVar;
        EXPECT_EQ(e.grunt->startDieCount, c.byCountdown);
        Color emissive = Color::FromHex(c.emissive);
        ExpectColor(e.grunt->enemyRenderer->material().emissive, emissive, "death material");
        const int looks = static_cast<int>(e.grunt->object().Find("Burning") != nullptr) +
                          static_cast<int>(e.grunt->object().Find("Ice Block") != nullptr);
        EXPECT_EQ(looks, *c.look ? 1 : 0);
        if (*c.look) EXPECT_NE(e.grunt->object().Find(c.look), nullptr) << c.look;
        EXPECT_EQ(e.w.Played(SoundEffect::EnemyHit), 1);

        int frame = 0;
        // The limit of 200 frames (about 3.1 s) turns a death that never completes into a failure,
        // not an endless loop. Coins must still be 0 while the enemy exists, so payment cannot
        // come in an earlier frame than removal.
        while (e.Alive() && frame < 200) {
            ASSERT_EQ(e.w.Coins(), 0) << "frame " << frame << ": paid before the death completed";
            e.w.tw.Step();
            ++frame;
        }
        EXPECT_FALSE(e.Alive());
        // The countdown has to end on one exact frame; a clip may end from 38 to 40 for the plain
        // arrow and from 76 to 78 for fire.
        if (c.byCountdown)
            EXPECT_EQ(frame, c.latestFrame) << "exactly dieTime after the hit";
        else
            EXPECT_GE(frame, c.latestFrame - 2) << "not before the clip's end";
        EXPECT_LE(frame, c.latestFrame);
        EXPECT_EQ(e.w.Coins(), c.coins);
        EXPECT_EQ(e.w.Played(SoundEffect::Coin), 1);
        ASSERT_EQ(e.holder->childCount(), 1) << "one blood mark on the holder";
        EXPECT_EQ(e.holder->GetChild(0)->name, "Blood");
        EXPECT_EQ(e.holder->GetChild(0)->childCount(), c.byCountdown ? 4 : 3) << "ice shards too";
        e.w.tw.Step(80);
        EXPECT_EQ(e.w.Coins(), c.coins) << "paid once";
        EXPECT_EQ(deaths.count, 1);
    }
}

TEST(EnemyDeath, ALandedPlainArrowPassesThroughButLandedFireAndIceStillKill) {
    for (const char* tag : {"Arrow", "FireArrow", "IceArrow"}) {
        SCOPED_TRACE(tag);
        EnemyLevel e;
        Collider* arrow = e.w.Toucher(tag);
        e.w.tw.Step(); // the arrow's own first frame
        arrow->object().GetBehaviour<Arrow>()->hasLanded = true;
        ArenaWorld::Enter(*e.grunt, *arrow);
        // Landing spares the enemy from the plain arrow alone. The std::string makes this compare
        // text; two char pointers would compare addresses.
        EXPECT_EQ(e.grunt->isDead, std::string(tag) != "Arrow");
    }
}

TEST(EnemyDeath, TwoArrowsInOneFrameKillOnce) {
    EnemyLevel e;
    arena_test::DeathListener deaths;
    // No step runs between the contacts, so the second one meets an enemy that is already dead but
    // still present. If it were accepted, its bonus would lift the score value from 10 to 25.
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Arrow"));
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("FireArrow"));
    EXPECT_EQ(deaths.count, 1);
    EXPECT_EQ(e.grunt->scoreValue, 10) << "the second arrow adds no fire bonus";
    // The first message completes the death; if the second got through as well, the coins would be
    // 20.
    e.grunt->AlertObservers("IsDead");
    e.grunt->AlertObservers("IsDead"); // a clip that sends its event twice
    e.w.tw.Step(2);
    EXPECT_EQ(e.w.Coins(), 10);
}

TEST(EnemyDeath, OtherMessagesAndTagsAreIgnored) {
    EnemyLevel e;
    e.grunt->AlertObservers("Footstep");
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Ground"));
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Enemy"));
    e.w.tw.Step(3);
    EXPECT_TRUE(e.Alive());
    EXPECT_FALSE(e.grunt->isDead);
}

TEST(EnemyDeath, KillsAtTheFinishCountAsFinishKillsAndElsewhereAsASeries) {
    {
        EnemyLevel e;
        ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Arrow"));
        EXPECT_EQ(e.w.enemies->killSeries, 1);
        EXPECT_EQ(e.w.enemies->finishEnemiesKilled, 0);
    }
    {
        EnemyLevel e;
        // isFinish chooses the counter, so this kill leaves the series and its timer alone. With
        // the world's placeholder the finish list holds two entries before the hit and one after
        // it.
        e.w.platforms->isFinish = true;
        e.w.enemies->AddFinishEnemy(&e.grunt->object());
        ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Arrow"));
        EXPECT_EQ(e.w.enemies->killSeries, 0);
        EXPECT_FALSE(e.w.enemies->startKillTimer);
        EXPECT_EQ(e.w.enemies->finishEnemiesKilled, 1);
        EXPECT_EQ(e.w.enemies->finishEnemies.size(), 1u) << "only the placeholder is left";
    }
}

TEST(EnemyColours, ThePreviewLightsItArrowsInFlightPaintItRedAndItsOwnColourComesBack) {
    EnemyLevel e;
    const Color own = e.BodyColor();
    Collider* preview = e.w.Toucher("Trajectory");
    // Two markers show that leaving is counted: the light has to outlast the first exit and end
    // with the second.
    Collider* second = e.w.Toucher("Trajectory");
    ArenaWorld::Enter(*e.grunt, *preview);
    ExpectColor(e.BodyColor(), e.grunt->aimCol, "aimed at");
    e.w.tw.Step(3);
    ExpectColor(e.BodyColor(), e.grunt->aimCol, "stays lit while no arrow flies");
    ArenaWorld::Enter(*e.grunt, *second);
    ArenaWorld::Exit(*e.grunt, *preview);
    ExpectColor(e.BodyColor(), e.grunt->aimCol, "lit while any marker of the aim is inside");
    ArenaWorld::Exit(*e.grunt, *second);
    ExpectColor(e.BodyColor(), own, "the preview has left: its own colour, not red");

    e.w.SetInFlight(true);
    e.w.tw.Step();
    ExpectColor(e.BodyColor(), Color::red(), "arrows fly: red");
    ArenaWorld::Enter(*e.grunt, *preview);
    e.w.tw.Step();
    ExpectColor(e.BodyColor(), e.grunt->aimCol, "aimed at while arrows fly: the light wins");
    // Leaving repaints at once, without a step. It picks red because arrows are in flight; with
    // none in flight the same exit gave back the enemy's own colour above.
    ArenaWorld::Exit(*e.grunt, *preview);
    ExpectColor(e.BodyColor(), Color::red(), "left again while they fly");
    e.w.tw.Step();
    ExpectColor(e.BodyColor(), Color::red(), "and stays red while they fly");

    e.w.SetInFlight(false);
    e.w.tw.Step();
    ExpectColor(e.BodyColor(), own, "the frame after the last arrow: its own colour again");
    ArenaWorld::Enter(*e.grunt, *preview);
    e.w.SetInFlight(true);
    e.w.tw.Step();
    e.w.SetInFlight(false);
    e.w.tw.Step();
    ExpectColor(e.BodyColor(), e.grunt->aimCol, "or the light, when the aim is on it then");
}

TEST(EnemyColours, ADyingEnemyIsPaintedRedAwayFromTheFinishButNotWhenStoppedThere) {
    // Ice is used because its death lasts 1 s: at 0.7 s the blink, 0.55 s long, has ended and the
    // enemy is still there to be read.
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "at the finish" : "on a platform");
        EnemyLevel e;
        e.w.platforms->isFinish = finish;
        ArenaWorld::Enter(*e.grunt, *e.w.Toucher("IceArrow")); // a second of dying
        e.w.SetInFlight(true);
        e.w.tw.StepSeconds(0.7); // the blink is over
        ASSERT_TRUE(e.Alive());
        ExpectColor(e.BodyColor(), finish ? e.grunt->dyingEndCol : Color::red(), "after the blink");

        e.w.SetInFlight(false);
        Collider* preview = e.w.Toucher("Trajectory");
        // No step runs after the flight flag is cleared, so a difference from `before` could come
        // only from the contact.
        Color before = e.BodyColor();
        ArenaWorld::Enter(*e.grunt, *preview);
        ExpectColor(e.BodyColor(), before, "a dying enemy ignores the preview");
        ArenaWorld::Exit(*e.grunt, *preview);
        ExpectColor(e.BodyColor(), Color::red(), "the preview leaving paints even a dying one");
    }
}

TEST(EnemyColours, TheDeathBlinkTurnsToTheStartColourThenTheEndColour) {
    // Steps of 0.05 s: the second tween starts at 0.25 s, 0.05 s before the first ends.
    EnemyLevel e(OnePlatformEnemy(), 0.05);
    // With white and black the red channel is enough to follow the blink: it rises in the first
    // tween and falls in the second.
    e.grunt->dyingStartCol = Color(1, 1, 1, 1);
    e.grunt->dyingEndCol = Color(0, 0, 0, 1);
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("IceArrow"));
    const Color iced = e.BodyColor(); // the ice material's colour
    std::vector<float> red;
    // red[i] is the value after (i + 1) * 0.05 s, so red[5] belongs to 0.3 s, red[10] to 0.55 s
    // and red[13] to 0.7 s.
    for (int frame = 1; frame <= 14; ++frame) {
        e.w.tw.Step();
        red.push_back(e.BodyColor().r);
    }
    // In-quart toward white: slow at first, rising through the first five frames.
    EXPECT_NEAR(red[0], iced.r + (1 - iced.r) * std::pow(0.05f / 0.3f, 4), 0.02f);
    // On frame 5 the curve is at (5/6)^4, about 0.48 of the way to white, against 0.0008 on frame
    // 1. The change from frame 5 to 6 is not checked, because the two tweens overlap there.
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(red[i], red[i - 1]) << "frame " << i + 1;
    // From 0.3 s the second tween alone: in-circ from where it started to black by 0.55 s.
    for (int i = 6; i < 11; ++i)
        EXPECT_LT(red[i], red[i - 1]) << "frame " << i + 1;
    EXPECT_NEAR(red[10], 0, 1e-3f) << "black 0.55 s after the hit";
    EXPECT_NEAR(red[13], 0, 1e-3f);
}

TEST(EnemyRunning, RunsAFixedStepPerFrameAtTheFinishAndStopsWhenItDies) {
    EnemyLevel e(OnePlatformEnemy(), 1.0 / 30); // a slow frame rate: still 0.08 per frame
    SceneObject& o = e.grunt->object();
    o.SetEulerAngles({0, 90, 0}); // facing +x
    const Vector3 at = o.position();
    e.w.tw.Step(5);
    EXPECT_FLOAT_EQ(o.position().x, at.x) << "stands until the finish";
    e.w.platforms->isFinish = true;
    // The distance counts frames, not seconds: 10 frames give 0.8 at this rate too. The first
    // frame after the flag is set already moves the enemy.
    for (int frame = 1; frame <= 10; ++frame) {
        e.w.tw.Step();
        ASSERT_NEAR(o.position().x, at.x + 0.08f * frame, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(o.position().z, at.z, 1e-4f);
    }
    EXPECT_TRUE(e.grunt->anim->GetBool("Run"));
    e.w.tw.Step(10);
    EXPECT_EQ(e.grunt->anim->currentStateName(), "Run");

    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Arrow"));
    // Read right after the hit with no step between, so not even one more 0.08 is allowed. Five
    // frames are 0.17 s, well inside the 0.6 s clip, so the enemy still exists.
    const Vector3 stopped = o.position();
    e.w.tw.Step(5);
    EXPECT_FLOAT_EQ(o.position().x, stopped.x);
    EXPECT_FALSE(e.grunt->anim->GetBool("Run"));
}

TEST(EnemyRunning, ADestroyerZoneTakesItOutOfTheCrowdButItRunsOnAndPaysNothing) {
    EnemyLevel e;
    e.w.enemies->enemies.clear();
    e.w.enemies->AddFinishEnemy(&e.grunt->object());
    e.w.platforms->isFinish = true;
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Destroyer"));
    ASSERT_EQ(e.w.enemies->finishEnemies.size(), 1u);
    EXPECT_NE(e.w.enemies->finishEnemies[0].get(), &e.grunt->object());
    float z = e.grunt->object().position().z;
    // 30 frames of 0.08 make 2.4, which clears the margin of 2 below.
    e.w.tw.Step(30);
    EXPECT_TRUE(e.Alive());
    EXPECT_FALSE(e.grunt->isDead);
    EXPECT_GT(e.grunt->object().position().z, z + 2);
    EXPECT_EQ(e.w.Coins(), 0);
}

TEST(EnemyBlood, CountsOnTheHolderUntilItRemovesItself) {
    EnemyLevel e;
    ArenaWorld::Enter(*e.grunt, *e.w.Toucher("Arrow"));
    e.grunt->AlertObservers("IsDead");
    e.w.tw.Step();
    ASSERT_EQ(e.holder->childCount(), 1);
    SceneObject* blood = e.holder->GetChild(0);
    EXPECT_EQ(blood->name, "Blood");
    EXPECT_NEAR(blood->position().x, 2, 1e-4f) << "where the enemy stood";
    EXPECT_NEAR(blood->position().z, 10, 1e-4f);
    e.w.tw.StepSeconds(0.9);
    EXPECT_EQ(e.holder->childCount(), 1) << "still there at 0.9 s";
    e.w.tw.StepSeconds(0.2);
    EXPECT_EQ(e.holder->childCount(), 0) << "gone after its second";
}

TEST(EnemyPhysics, AnArrowShotThroughTheEnemyKillsItThroughItsTrigger) {
    LevelSpec level = OnePlatformEnemy();
    // The text starts with a comma because it extends a list of root objects. The arrow begins 6
    // units before the enemy in z, at the same x and one unit above its origin.
    level.objects += R"(, {"template": "templates/archery/arrow.json", "name": "Shot",
        "position": [2, 2, 4]})";
    EnemyLevel e(level, 1.0 / 60);
    SceneObject* shot = e.w.Find("Shot");
    ASSERT_NE(shot, nullptr);
    Arrow* arrow = shot->GetBehaviour<Arrow>();
    arrow->Shoot(30); // straight along +z through the enemy's chest
    e.w.tw.StepSeconds(0.5);
    EXPECT_TRUE(e.grunt->isDead);
}

} // namespace
