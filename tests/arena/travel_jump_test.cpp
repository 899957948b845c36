/*
 * Steps a small simulated level frame by frame and checks how clearing a cluster of platforms
 * sends the player flying to the next shooting point. Each test fills a Level, builds a
 * JourneyWorld from it and takes a first step, then calls Clear and steps on, reading the mover,
 * the bow and the platforms in between. The request to jump goes out in the step after Clear, and
 * a one-second jump lands 60 steps later. The mover's pointNumber is the index of the next point
 * in shootPoints: it begins at 1, since the player stands at index 0, and grows by one with each
 * landing.
 */
#include "arena/JourneyWorld.h"

#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

using journey::ClusterSpec;
using journey::JourneyWorld;
using journey::Level;
using journey::PlatformSpec;

namespace {

// Two clusters of one platform each, the second final; the player starts at "start".
Level TwoStops(int arrows = 3) {
    Level level;
    level.arrows = arrows;
    // The third value is isFinal. The last value of P1, 30, is the facing in degrees that the
    // first test expects after the landing.
    level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", 1, false, 20, 30}}},
                      ClusterSpec{"C2", {PlatformSpec{"P2", 1, true, 40}}}};
    // The order is the route: the first jump goes to index 1, the second to index 2, whichever
    // cluster asks for it.
    level.shootPoints = {"start", "P1/Point", "P2/Point"};
    return level;
}

} // namespace

TEST(Travel, ReadyJumpLandingChargedFrameByFrame) {
    JourneyWorld j(TwoStops());
    j.tw.Step();
    ASSERT_TRUE(j.bow->arrow) << "charged on the first frame";
    j.tw.Step(5);
    EXPECT_FALSE(j.mover->isPlayerMoving) << "C1 still has its enemy";

    j.Clear("C1", "P1");
    j.tw.Step(); // the platform counts 0; the cluster check then asks for the jump
    EXPECT_TRUE(j.mover->isPlayerMoving);
    EXPECT_TRUE(j.mover->timerStarted);
    EXPECT_EQ(j.mover->pointNumber, 1) << "advances on landing, not at the start";
    Animator* camAnim = j.mover->cmCamAmin.get();
    ASSERT_NE(camAnim, nullptr);
    EXPECT_EQ(camAnim->currentStateName(), "Jump") << "the travel camera got its trigger";
    EXPECT_TRUE(j.bow->arrow) << "the arrow comes off in the bow's next update";

    // Both ends are copied before the flight, because the player's own position changes with every
    // step of the loop.
    const Vector3 from = j.player->position();
    const Vector3 to = j.Find("Platforms/C1/P1/Point")->position();
    float highest = from.y;
    // Ends at frame 59, the last one in the air. The single step after the loop is the 60th and
    // has to be the landing, so a jump one frame too short or too long fails.
    for (int frame = 1; frame < 60; ++frame) {
        j.tw.Step();
        ASSERT_TRUE(j.mover->isPlayerMoving) << "frame " << frame << " of the 1-second jump";
        EXPECT_FALSE(j.bow->arrow) << "the bow stays empty in flight, frame " << frame;
        EXPECT_FALSE(j.supply->isArrowCharged);
        highest = std::max(highest, j.player->position().y);
    }
    // The margin is 4 and not 6 because the peak is compared with the higher end, while the hop
    // rises from the path between the two ends. With ends at heights 0 and 2 the middle of the
    // path is at 1, so a rise of 6 peaks at 7, only 5 above the higher end.
    EXPECT_GT(highest, std::max(from.y, to.y) + 4) << "one hop rising about 6 above the path";
    EXPECT_EQ(j.MediumTaps(), 0);

    j.tw.Step(); // one second after the start: the landing
    EXPECT_FALSE(j.mover->isPlayerMoving);
    EXPECT_FALSE(j.mover->timerStarted);
    EXPECT_EQ(j.mover->pointNumber, 2);
    EXPECT_LT(Vector3::Distance(j.player->position(), to), 1e-3f);
    EXPECT_EQ(j.MediumTaps(), 1);
    EXPECT_EQ(j.Played(SoundEffect::EnemyHit), 1) << "a thud on landing";
    EXPECT_TRUE(j.bow->isRecharged);
    ASSERT_TRUE(j.bow->arrow) << "charged in the landing frame";
    EXPECT_EQ(j.bow->arrow->parent(), j.supply->ghostArrow.get());
    EXPECT_FLOAT_EQ(j.mover->cmCam->noise.amplitudeGain, j.mover->cameraShakeIntensity)
        << "the landing shake at full strength";
    EXPECT_FALSE(j.platforms->isFinish) << "P1 is not the final platform";

    // A tenth of a second more than the turn takes, so the facing has settled when it is read.
    j.tw.StepSeconds(1.3);
    EXPECT_NEAR(j.player->eulerAngles().y, 30, 0.1f) << "turned to the point's facing in 1.2 s";
}

// A later cluster cleared first waits; when the earlier one is cleared both act
// in the same frame. The second jump waits for the first landing, and each
// landing charges the bow once.
TEST(Travel, TwoClustersReadyInOneFrameMakeTwoJumpsOneAfterTheOther) {
    Level level = TwoStops();
    // Without a final platform the second landing is a plain one, so both landings can be held to
    // the same rules.
    level.clusters[1].platforms[0].isFinal = false;
    JourneyWorld j(level);
    j.tw.Step();
    j.Clear("C2", "P2");
    j.tw.Step(30);
    EXPECT_FALSE(j.mover->isPlayerMoving) << "C2 waits for C1";
    EXPECT_FALSE(j.Cluster("C2")->playerMoved);

    j.Clear("C1", "P1");
    j.tw.Step();
    EXPECT_TRUE(j.Cluster("C1")->playerMoved);
    EXPECT_TRUE(j.Cluster("C2")->playerMoved) << "both clusters acted in this frame";
    EXPECT_TRUE(j.mover->isPlayerMoving);

    const Vector3 first = j.Find("Platforms/C1/P1/Point")->position();
    const Vector3 second = j.Find("Platforms/C2/P2/Point")->position();
    int charges = 0, landings = 0;
    // Starts from the bow's state in the frame that began the jump, when the old arrow is still on
    // it, so that arrow is not counted as a charge.
    bool charged = static_cast<bool>(j.bow->arrow);
    int landedAt = -1;
    // Two jumps of 60 frames and 5 more, so that a third jump or an extra charge after the last
    // landing would show.
    for (int frame = 1; frame <= 125; ++frame) {
        // Read before the step, so a higher count afterwards pins the landing to exactly this
        // frame.
        int taps = j.MediumTaps();
        j.tw.Step();
        if (j.MediumTaps() > taps) {
            ++landings;
            if (landings == 1) {
                landedAt = frame;
                EXPECT_LT(Vector3::Distance(j.player->position(), first), 1e-3f)
                    << "the first jump ends at the first point";
                EXPECT_TRUE(j.mover->isPlayerMoving) << "the second jump starts at that landing";
                EXPECT_EQ(j.mover->pointNumber, 2);
            }
        }
        // Covers frame 60 too, where the first landing and the second start fall together; only
        // frame 120 may find the player standing.
        if (frame < 120)
            EXPECT_TRUE(j.mover->isPlayerMoving)
                << "no standing between the jumps, frame " << frame;
        bool now = static_cast<bool>(j.bow->arrow);
        // Counts changes from empty to loaded, so an arrow that stays on the bow for many frames
        // counts once. The arrow charged at the first landing must come off again for the second
        // to count.
        if (now && !charged) ++charges;
        charged = now;
    }
    EXPECT_EQ(landedAt, 60);
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(charges, 2) << "one charge per landing";
    EXPECT_FALSE(j.mover->isPlayerMoving);
    EXPECT_EQ(j.mover->pointNumber, 3);
    EXPECT_LT(Vector3::Distance(j.player->position(), second), 1e-3f);
    EXPECT_TRUE(j.bow->arrow);
}

TEST(Travel, LandingOnTheFinalPlatformStartsTheFinishOnce) {
    JourneyWorld j(TwoStops());
    int finishes = 0;
    // Checking the flag inside the handler fixes the order of flag and event, which a check after
    // the step could not tell apart.
    j.mover->OnFinish.Add([&] {
        EXPECT_TRUE(j.platforms->isFinish) << "the flag is set before the event";
        ++finishes;
    });
    j.tw.Step();
    j.Clear("C1", "P1");
    j.tw.StepSeconds(1.2);
    EXPECT_FALSE(j.platforms->isFinish);
    j.Clear("C2", "P2");
    j.tw.Step();
    EXPECT_TRUE(j.mover->isPlayerMoving);
    EXPECT_FALSE(j.platforms->isFinish) << "not before the landing";
    // Exactly the 60 frames of the jump, so the finish has to come in the landing frame itself.
    j.tw.StepSeconds(1.0);
    EXPECT_FALSE(j.mover->isPlayerMoving);
    EXPECT_TRUE(j.platforms->isFinish);
    EXPECT_EQ(finishes, 1);
    j.tw.StepSeconds(1.0);
    EXPECT_TRUE(j.platforms->isFinish) << "never cleared during the level";
    EXPECT_EQ(finishes, 1);
}

TEST(Travel, NoArrowLeftMeansNoJumpButTheClusterIsDoneAndItsGatesGo) {
    Level level = TwoStops(0);
    level.clusters[0].gates = true;
    level.clusters[0].platforms[0].isFinal = true; // the jump would have led to the finish
    JourneyWorld j(level);
    // Looked up while the gate is still active and read again after the clearing: removal here
    // means switched off, with the object still there.
    SceneObject* gate = j.Find("Platforms/C1/Gates/Multipliers/Gate");
    ASSERT_NE(gate, nullptr);
    j.tw.Step();
    j.Clear("C1", "P1");
    j.tw.Step();
    EXPECT_TRUE(j.Cluster("C1")->playerMoved);
    EXPECT_FALSE(gate->activeSelf()) << "the cluster's gates are removed all the same";
    // Longer than a whole jump, so one that started late would also be seen.
    j.tw.StepSeconds(1.5);
    EXPECT_FALSE(j.mover->isPlayerMoving);
    EXPECT_EQ(j.mover->pointNumber, 1);
    EXPECT_LT(Vector3::Distance(j.player->position(), Vector3::zero()), 1e-4f);
    EXPECT_FALSE(j.platforms->isFinish);
}

TEST(Travel, AJumpBeyondTheLastPointIsRefusedWithOneWarning) {
    Level level = TwoStops();
    level.shootPoints = {"start", "P1/Point"}; // C2 has no point to send the player to
    JourneyWorld j(level);
    j.tw.Step();
    j.Clear("C1", "P1");
    j.tw.StepSeconds(1.2);
    // Two points have the indexes 0 and 1, so 2 is already past the end and the next request has
    // nowhere to go.
    ASSERT_EQ(j.mover->pointNumber, 2);
    const Vector3 before = j.player->position();
    // Drops the lines of the first jump and the setup, so the count below belongs to the refused
    // jump alone.
    Log::ClearLines();
    j.Clear("C2", "P2");
    // 90 frames: a request repeated in each of them would give many warnings instead of one.
    j.tw.StepSeconds(1.5);
    int warnings = 0;
    for (const LogLine& l : Log::Lines())
        if (l.level == LogLevel::Warning &&
            l.message.find("no shooting point 2") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(j.mover->isPlayerMoving);
    EXPECT_FALSE(j.mover->timerStarted);
    EXPECT_EQ(j.mover->pointNumber, 2);
    EXPECT_EQ(j.player->position(), before);
    EXPECT_TRUE(j.bow->arrow) << "the bow keeps its arrow";
}

TEST(Travel, APointUnderNoPlatformIsNotAFinish) {
    Level level = TwoStops();
    level.moreObjects = R"({"id": "loose", "name": "Loose Point", "position": [0, 2, 10]},)";
    // The landing finds no platform above this point to ask whether it is final. That has to count
    // as not final, and the bow is charged as after any other landing.
    level.shootPoints = {"start", "loose"};
    JourneyWorld j(level);
    j.tw.Step();
    j.Clear("C1", "P1");
    j.tw.StepSeconds(1.2);
    EXPECT_EQ(j.mover->pointNumber, 2);
    EXPECT_FALSE(j.platforms->isFinish);
    EXPECT_TRUE(j.bow->arrow);
}

// The flight shake's countdown starts at 1.4 s and only runs in flight: none in
// the first jump, about 0.4 s into the second, then 0.2 s into every second jump.
TEST(Travel, TheFlightShakeComesInTheSecondJump) {
    Level level;
    for (int i = 1; i <= 4; ++i)
        level.clusters.push_back(ClusterSpec{
            "C" + std::to_string(i), {PlatformSpec{"P" + std::to_string(i), 1, false, 20.f * i}}});
    level.shootPoints = {"start", "P1/Point", "P2/Point", "P3/Point", "P4/Point"};
    JourneyWorld j(level);
    // The shake is recognised by the noise profile set on the camera at that moment, so it has to
    // be looked at after every step.
    auto flying = [&] {
        return j.mover->cmCam->noise.profile == CamRigShake::instance()->FlyingShakeProfile;
    };
    // Frames after the jump's start until the flight shake, or -1 within the jump.
    auto jump = [&](const std::string& c, const std::string& p) {
        j.Clear(c, p);
        j.tw.Step();
        EXPECT_TRUE(j.mover->isPlayerMoving);
        int at = -1;
        for (int frame = 1; frame <= 60; ++frame) {
            j.tw.Step();
            if (at < 0 && flying()) at = frame;
        }
        EXPECT_FALSE(j.mover->isPlayerMoving);
        // Ten frames on the ground, which the countdown must ignore. If it ran here, the second
        // jump's shake would come about ten frames early.
        j.tw.Step(10);
        return at;
    };
    j.tw.Step();
    EXPECT_EQ(jump("C1", "P1"), -1);
    // 1.4 s less the one second of the first flight.
    EXPECT_NEAR(j.mover->timer, 0.4f, 0.02f) << "landing stops the countdown without a reset";
    EXPECT_NEAR(jump("C2", "P2"), 24, 1) << "0.4 s into the second jump (float rounding: a frame)";
    // The shake has set the countdown to 1.2 s, and the rest of this flight takes nothing from it.
    // The third jump uses 1.0 s, too little for a shake, and leaves 0.2 s, which is 12 frames, for
    // the fourth.
    EXPECT_FLOAT_EQ(j.mover->timer, 1.2f);
    EXPECT_EQ(jump("C3", "P3"), -1);
    EXPECT_NEAR(jump("C4", "P4"), 12, 1) << "0.2 s into the fourth";
}
