/*
 * Plays a whole level through finger input and checks when the bow draws, previews, shoots,
 * recharges or holds its arrow, and how the gate at the finish is set up. Each test builds its own
 * JourneyWorld and steps a frame before the first input, so that an arrow is nocked. From there it
 * alternates input calls with tw.Step and reads the result from the bow, the arrow supply and the
 * scene. Frames are counted at 60 per second, so the order and number of steps is part of what is
 * tested. The gate tests share one small level and reach its finish by clearing its platform.
 */
#include "arena/JourneyWorld.h"

#include "archery/MultiplyArrow.h"
#include "arena/ScoreManager.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

using journey::ClusterSpec;
using journey::JourneyWorld;
using journey::Level;
using journey::PlatformSpec;

namespace {

// Finger down, pushed up to `d`, held for `frames` frames.
void Aim(JourneyWorld& j, Vector2 d, int frames = 10) {
    // The press gets a frame of its own before the drag, so the aim begins with a centred stick.
    // The finger is still down on return, and the caller decides how the press ends.
    j.Press();
    j.tw.Step();
    j.Drag(d);
    j.tw.Step(frames);
}

} // namespace

TEST(BowShot, ShootsOnReleaseAndRechargesAfterItsTime) {
    JourneyWorld j(Level{});
    j.tw.Step();
    ASSERT_TRUE(j.bow->arrow) << "the first arrow is nocked on the first frame";
    EXPECT_EQ(j.bow->arrow->parent(), j.supply->ghostArrow.get());
    EXPECT_FALSE(j.Pull());

    Aim(j, {0, 0.6f});
    EXPECT_TRUE(j.Pull()) << "the string is drawn while the finger is held";
    EXPECT_EQ(j.Played(SoundEffect::BowDraw), 1);
    // Kept here because the bow drops its own reference in the frame of the shot.
    Ref<SceneObject> first = j.bow->arrow;
    j.Release();
    j.tw.Step(); // the shot
    EXPECT_FALSE(j.bow->arrow);
    EXPECT_FALSE(j.bow->isRecharged);
    EXPECT_FALSE(j.Pull());
    EXPECT_EQ(j.supply->arrowsAmount, 2);
    // The nocked object itself flies: it moves from the ghost arrow to the holder.
    EXPECT_EQ(first->parent(), j.holder);
    EXPECT_FALSE(j.supply->isArrowHolderEmpty) << "refreshed by the bow after the shot";

    // A second shot cannot come before rechargingTime (1.5 s = 90 frames).
    for (int frame = 1; frame < 90; ++frame) {
        // This press begins and ends inside the recharge. Its release has no arrow to shoot and
        // must not be saved up for the moment the next one is nocked.
        if (frame == 30) j.Press();
        if (frame == 40) j.Release();
        j.tw.Step();
        ASSERT_FALSE(j.bow->isRecharged) << "frame " << frame;
        ASSERT_FALSE(j.bow->arrow);
        EXPECT_FALSE(j.Pull()) << "no draw while recharging";
    }
    EXPECT_EQ(j.supply->arrowsAmount, 2) << "the release in the recharge shot nothing";
    // The loop stepped 89 frames after the shot, so this is the 90th: 90 / 60 = 1.5 s.
    j.tw.Step();
    EXPECT_TRUE(j.bow->isRecharged) << "exactly 1.5 s after the shot";
    ASSERT_TRUE(j.bow->arrow);
    EXPECT_NE(j.bow->arrow, first);

    Aim(j, {0, 0.2f}, 2);
    j.Release();
    j.tw.Step();
    EXPECT_EQ(j.supply->arrowsAmount, 1);
}

// One preview routine per bow, resumed by each press: the first press draws a
// frame later, every later press in the frame of the press.
TEST(BowShot, ThePreviewIsResumedNotRebuilt) {
    JourneyWorld j(Level{});
    j.tw.Step();
    EXPECT_TRUE(j.bow->predictionTrajectoryCoroutine.valid());
    EXPECT_FALSE(j.bow->predictionTrajectoryCoroutine.running()) << "made, not started";
    j.Press();
    j.tw.Step();
    EXPECT_FALSE(j.PreviewShown()) << "the very first start waits a frame";
    j.Drag({0, 0.5f});
    j.tw.Step();
    EXPECT_TRUE(j.PreviewShown());
    j.Release();
    j.tw.Step();
    EXPECT_FALSE(j.PreviewShown());
    // The routine stops running with the shot but must stay resumable, or the second press below
    // would again wait a frame before drawing.
    EXPECT_FALSE(j.bow->predictionTrajectoryCoroutine.running());

    // 1.6 s is 96 frames, past the 90 of the recharge, so the second press finds an arrow to draw
    // from.
    j.tw.StepSeconds(1.6);
    ASSERT_TRUE(j.bow->arrow);
    j.Press();
    j.tw.Step();
    EXPECT_TRUE(j.PreviewShown()) << "drawn in the frame of the second press";
}

// A release with no arrow on the bow leaves the preview running; it draws as
// soon as the next arrow is nocked.
TEST(BowShot, AReleaseWithoutAnArrowKeepsThePreviewForTheNextOne) {
    JourneyWorld j(Level{});
    j.tw.Step();
    Aim(j, {0, 0.5f});
    j.Release();
    j.tw.Step(); // shot; recharging for 90 frames
    j.Press();
    j.tw.Step(10);
    j.Release();
    j.tw.Step();
    EXPECT_TRUE(j.bow->predictionTrajectoryCoroutine.running());
    EXPECT_FALSE(j.PreviewShown()) << "nothing to draw from";
    int shownAt = -1;
    // Frames are counted from the shot: 10 under the second press and 1 for its release make 11,
    // so the loop goes on at 12. It ends at the first frame that shows the line, or at 92, two
    // frames after the arrow is due.
    for (int frame = 12; frame <= 92 && shownAt < 0; ++frame) {
        j.tw.Step();
        if (j.PreviewShown()) shownAt = frame;
        if (shownAt > 0) EXPECT_TRUE(j.bow->arrow) << "drawn from the new arrow";
    }
    EXPECT_GE(shownAt, 90);
}

// A tap never deflects the stick, so the power is not worked out again. A centred stick put
// through the aiming formula would give (0 + 2.5) * 0.5 * 10 = 12.5 instead of the level's 20.
TEST(BowShot, ATapShootsWithThePowerLeftBefore) {
    Level level;
    level.power = 20; // set by the level designer
    JourneyWorld j(level);
    j.tw.Step();
    Ref<SceneObject> arrow = j.bow->arrow;
    ASSERT_TRUE(arrow);
    j.Press();
    j.tw.Step();
    j.Release();
    j.tw.Step();
    EXPECT_EQ(arrow->parent(), j.holder);
    j.tw.Step();
    Rigidbody* body = arrow->GetBehaviour<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->velocity().z, 20, 0.05f) << "straight along the bow at the designer's power";
}

// A second finger makes the press a gesture: the bow lets go in that frame
// without a shot, stays still for the rest of the press, and the next press aims anew.
TEST(BowShot, ASecondFingerLetsTheStringGoWithoutAShot) {
    JourneyWorld j(Level{});
    j.tw.Step();
    Aim(j, {0, 0.6f});
    ASSERT_TRUE(j.Pull());
    ASSERT_TRUE(j.PreviewShown());
    const Ref<SceneObject> arrow = j.bow->arrow;
    // Pointer 2 lands beside the stick while the first finger is still down.
    j.tw.PointerDown(j.stickCentre + Vector2(150, 0), 2);
    j.tw.Step();
    EXPECT_FALSE(j.Pull()) << "let go in the frame the second finger lands";
    EXPECT_FALSE(j.PreviewShown());
    const Quaternion aimed = j.bow->object().localRotation();
    // A wide drag to the lower right would clearly turn the bow if this press still aimed, so an
    // unchanged rotation shows that it does not.
    j.Drag({0.8f, -0.8f});
    j.tw.Step(10);
    EXPECT_FALSE(j.Pull());
    EXPECT_EQ(j.bow->object().localRotation(), aimed) << "the rest of the press does not aim";
    j.Release();
    // Both fingers are lifted, so the Aim below counts as a press with one finger.
    j.tw.PointerUp(j.stickCentre + Vector2(150, 0), 2);
    j.tw.Step(5);
    EXPECT_EQ(j.supply->arrowsAmount, 3);
    EXPECT_EQ(j.bow->arrow, arrow) << "the arrow stays on the bow";

    Aim(j, {0, 0.6f});
    EXPECT_TRUE(j.Pull());
    j.Release();
    j.tw.Step();
    EXPECT_EQ(j.supply->arrowsAmount, 2) << "one finger again: the release shoots";
}

TEST(BowShot, PressingDuringGameOverDoesNothing) {
    Level level;
    // Puts a ScoreManager into the level, which the test then reaches through its static instance.
    level.moreObjects = R"({"name": "Score", "behaviours": [{"type": "ScoreManager"}]},)";
    JourneyWorld j(level);
    j.tw.Step();
    ASSERT_TRUE(ScoreManager::instance);
    ScoreManager::instance->gameOver = true;
    // A live aim at {0, 1} would set the power to (1 + 2.5) * 0.5 * 10 = 17.5.
    const float power = j.supply->power;
    Aim(j, {0, 1}, 20);
    EXPECT_FALSE(j.Pull());
    EXPECT_FALSE(j.PreviewShown());
    EXPECT_FALSE(j.bow->predictionTrajectoryCoroutine.running());
    EXPECT_EQ(j.supply->power, power);
    j.Release();
    j.tw.Step(5);
    EXPECT_EQ(j.supply->arrowsAmount, 3);
    EXPECT_TRUE(j.bow->arrow) << "the arrow stays on the bow";
}

// An end screen or the pause comes up while the player aims: the aim line and
// the drawn string go in that frame, and nothing is shot behind the overlay.
TEST(BowShot, TheAimLineGoesWhenTheLevelIsDecidedOrPausedMidAim) {
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused" : "decided");
        Level level;
        level.moreObjects = R"({"name": "Score", "behaviours": [{"type": "ScoreManager"}]},)";
        JourneyWorld j(level);
        j.tw.Step();
        Aim(j, {0, 0.6f});
        ASSERT_TRUE(j.PreviewShown());
        ASSERT_TRUE(j.Pull());
        // The two overlays reach the bow by different routes: a pause sets the time scale to 0,
        // while a decided level raises gameOver and lets time run. Frames are still stepped during
        // the pause, so the bow has to let go in a frame where no game time passes.
        if (pause)
            Time::SetTimeScale(0);
        else
            ScoreManager::instance->gameOver = true;
        j.tw.Step();
        EXPECT_FALSE(j.PreviewShown()) << "in the first frame under the overlay";
        EXPECT_FALSE(j.Pull());
        EXPECT_FALSE(j.bow->predictionTrajectoryCoroutine.running());
        j.Release();
        j.tw.Step(3);
        EXPECT_EQ(j.supply->arrowsAmount, 3) << "no shot behind the overlay";
        // Only the pause can be resumed; a decided level has no further aim to check.
        if (!pause) continue;
        Time::SetTimeScale(1); // resumed: the next press aims again
        j.Press();
        j.tw.Step();
        j.Drag({0, 0.6f});
        j.tw.Step(2);
        EXPECT_TRUE(j.PreviewShown());
    }
}

namespace {

// The final platform is the first stop; the final gate waits in front of it.
Level FinalGateLevel(bool boss, bool gateActive = false) {
    // With one cluster of one platform, a single Clear sends the player to the finish. The bow
    // finds the gate and the fire by the ids "final" and "fire", so the ids in moreObjects and
    // bowFields must match.
    Level level;
    level.bossLevel = boss;
    level.power = 20;
    level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", 1, true, 20}}}};
    level.shootPoints = {"start", "P1/Point"};
    level.moreObjects = R"(
      {"id": "final", "template": "templates/archery/multiplier_gate.json", "active": )" +
                        std::string(gateActive ? "true" : "false") + R"(,
       "position": [0.15, 1.2, 30],
       "set": {"Circle/Frame/Volume:MultiplyArrow": {"arrowHolder": {"ref": "holder"}}}},
      {"id": "fire", "name": "Finish Fire", "active": false},)";
    // The multiplier 4 differs from the template's own 2, so the tests can tell that the bow's
    // value reached the gate.
    level.bowFields =
        R"("finalBooster": {"ref": "final"}, "fire": {"ref": "fire"}, "finalBoosterMultiplier": 4)";
    return level;
}

} // namespace

TEST(BowShot, TheFinalGateIsSwitchedOnOnceAtAFinishWithoutABoss) {
    JourneyWorld j(FinalGateLevel(false));
    SceneObject* gate = j.Find("Multiplier Gate");
    SceneObject* fire = j.Find("Finish Fire");
    ASSERT_TRUE(gate && fire);
    j.tw.Step();
    j.Clear("C1", "P1");
    j.tw.Step();
    ASSERT_TRUE(j.mover->isPlayerMoving);
    for (int frame = 0; frame < 59; ++frame) {
        j.tw.Step();
        ASSERT_FALSE(gate->activeSelf()) << "not while the player travels";
    }
    j.tw.Step(); // landing on the final platform
    EXPECT_TRUE(j.platforms->isFinish);
    // The landing frame sets isFinish, but the gate follows one frame later.
    EXPECT_FALSE(gate->activeSelf());
    j.tw.Step();
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(j.bow->boostersGot);
    auto* multiply = gate->GetBehaviourInChildren<MultiplyArrow>(true);
    EXPECT_EQ(multiply->multiplier, 4);
    EXPECT_FALSE(multiply->glow && multiply->glow->activeSelf()) << "its glow is off";

    // Shot straight through it: one arrow becomes four, and only one is counted.
    j.tw.Step();
    EXPECT_EQ(multiply->multiplierText->text, "x4");
    // A tap keeps the level's power of 20 and the straight aim, since nothing has been aimed in
    // this test.
    j.Press();
    j.tw.Step();
    j.Release();
    j.tw.Step(40);
    EXPECT_EQ(j.holder->childCount(), 4);
    EXPECT_EQ(j.supply->arrowsAmount, 2);

    // The gate is switched off by hand while the player still stands at the finish. A set-up that
    // ran again would bring it back within these frames.
    gate->SetActive(false);
    j.tw.Step(10);
    EXPECT_FALSE(gate->activeSelf()) << "set up once per level";
}

// Here the label already reads "x2" when the finish is reached, so changing the multiplier alone
// would leave the old text on show.
TEST(BowShot, AFinalGateLiveFromTheStartIsRelabelledWithItsNewMultiplier) {
    JourneyWorld j(FinalGateLevel(false, true));
    j.tw.Step(2);
    auto* multiply = j.Find("Multiplier Gate")->GetBehaviourInChildren<MultiplyArrow>(true);
    ASSERT_NE(multiply, nullptr);
    EXPECT_EQ(multiply->multiplierText->text, "x2") << "the template's own number at first";
    j.Clear("C1", "P1");
    // 1.2 s is 72 frames; the gate is set up in the 62nd frame after the clear, as the frame
    // counts of the test above add up.
    j.tw.StepSeconds(1.2);
    ASSERT_TRUE(j.bow->boostersGot);
    EXPECT_EQ(multiply->multiplier, 4);
    EXPECT_EQ(multiply->multiplierText->text, "x4");
}

TEST(BowShot, ABossFinishHasNoFinalGate) {
    JourneyWorld j(FinalGateLevel(true));
    j.tw.Step();
    j.Clear("C1", "P1");
    // 90 frames go well past the 62nd, where a finish without a boss has its gate on, so a gate
    // still off is not merely late.
    j.tw.StepSeconds(1.5);
    EXPECT_TRUE(j.platforms->isFinish);
    EXPECT_FALSE(j.Find("Multiplier Gate")->activeSelf());
    EXPECT_FALSE(j.bow->boostersGot);
}
