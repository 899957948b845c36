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
    level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", 1, false, 20, 30}}},
                      ClusterSpec{"C2", {PlatformSpec{"P2", 1, true, 40}}}};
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

    const Vector3 from = j.player->position();
    const Vector3 to = j.Find("Platforms/C1/P1/Point")->position();
    float highest = from.y;
    for (int frame = 1; frame < 60; ++frame) {
        j.tw.Step();
        ASSERT_TRUE(j.mover->isPlayerMoving) << "frame " << frame << " of the 1-second jump";
        EXPECT_FALSE(j.bow->arrow) << "the bow stays empty in flight, frame " << frame;
        EXPECT_FALSE(j.supply->isArrowCharged);
        highest = std::max(highest, j.player->position().y);
    }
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

    j.tw.StepSeconds(1.3);
    EXPECT_NEAR(j.player->eulerAngles().y, 30, 0.1f) << "turned to the point's facing in 1.2 s";
}
