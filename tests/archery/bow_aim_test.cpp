#include "arena/JourneyWorld.h"

#include <gtest/gtest.h>

using journey::JourneyWorld;
using journey::Level;

namespace {

// Holds the finger on the stick at `d` for `frames` frames.
void Hold(JourneyWorld& j, Vector2 d, int frames) {
    j.Drag(d);
    j.tw.Step(frames);
}

float Degrees(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

} // namespace

// force 10: power = (d.y + 2.5) * 0.5 * force.
TEST(BowAim, PowerFollowsTheStickHeight) {
    JourneyWorld j(Level{});
    j.tw.Step();
    j.Press();
    j.tw.Step();
    struct Case {
        Vector2 d;
        float power;
    } cases[] = {{{0, 1}, 17.5f}, {{0, -1}, 7.5f}, {{0.5f, 0}, 12.5f}, {{-0.6f, 0.8f}, 16.5f}};
    for (const Case& c : cases) {
        Hold(j, c.d, 1);
        EXPECT_NEAR(j.supply->power, c.power, 1e-3f) << "d = (" << c.d.x << ", " << c.d.y << ")";
    }
}

// bowSensitivity 20: the bow aims 1.5 x 20 degrees right per unit of x and 20
// up per unit of y; the player object turns half as much; the bow's world aim
// is the sum.
TEST(BowAim, TheBowAndThePlayerSettleOnTheirTargets) {
    struct Case {
        Vector2 d;
        Vector3 bow, player;
        float yaw, pitchUp; // of the bow's world forward
    } cases[] = {{{1, 0}, {0, 30, 0}, {0, 15, 0}, 45, 0},
                 {{0, 1}, {-20, 0, 0}, {-10, 0, 0}, 0, 30},
                 {{-0.5f, 0}, {0, -15, 0}, {0, -7.5f, 0}, -22.5f, 0}};
    for (const Case& c : cases) {
        JourneyWorld j(Level{});
        j.tw.Step();
        j.Press();
        j.tw.Step();
        Hold(j, c.d, 400);
        EXPECT_LT(Degrees(j.bow->object().localRotation(), Quaternion::Euler(c.bow)), 0.05f);
        EXPECT_LT(Degrees(j.player->localRotation(), Quaternion::Euler(c.player)), 0.05f);
        const Vector3 f = j.bow->object().forward();
        EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, c.yaw, 0.1f);
        EXPECT_NEAR(std::asin(f.y) * Mathf::Rad2Deg, c.pitchUp, 0.1f);
    }
}

// smooth 3 at 60 frames per second: each frame closes 5 % of the remaining turn.
TEST(BowAim, EachFrameClosesFivePercentOfTheWay) {
    JourneyWorld j(Level{});
    j.tw.Step();
    j.Press();
    j.tw.Step();
    const Quaternion bowTarget = Quaternion::Euler(0, 30, 0),
                     playerTarget = Quaternion::Euler(0, 15, 0);
    float bowLeft = Degrees(j.bow->object().localRotation(), bowTarget);
    float playerLeft = Degrees(j.player->localRotation(), playerTarget);
    ASSERT_NEAR(bowLeft, 30, 1e-3f);
    j.Drag({1, 0});
    for (int frame = 0; frame < 5; ++frame) {
        j.tw.Step();
        float bowNow = Degrees(j.bow->object().localRotation(), bowTarget);
        float playerNow = Degrees(j.player->localRotation(), playerTarget);
        EXPECT_NEAR(bowNow / bowLeft, 0.95f, 0.002f) << "frame " << frame;
        EXPECT_NEAR(playerNow / playerLeft, 0.95f, 1e-3f) << "frame " << frame;
        bowLeft = bowNow;
        playerLeft = playerNow;
    }
}

// The targets come from the stick alone: the facing the travel gave the player
// is replaced by the first aim, and a release that shoots nothing (the bow
// still recharging) leaves the aim where it is.
TEST(BowAim, TheAimIsAbsoluteAndStaysAfterAReleaseWithoutAShot) {
    JourneyWorld j(Level{});
    j.tw.Step();
    j.player->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    j.Press();
    j.tw.Step();
    EXPECT_LT(Degrees(j.player->localRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f)
        << "a finger without deflection does not turn anything";
    Hold(j, {0.5f, 0.5f}, 400);
    EXPECT_LT(Degrees(j.player->localRotation(), Quaternion::Euler(-5, 7.5f, 0)), 0.05f);
    const Quaternion bow = j.bow->object().localRotation(), player = j.player->localRotation();
    j.bow->isRecharged = false;
    j.Release();
    j.tw.Step(30);
    EXPECT_LT(Degrees(j.bow->object().localRotation(), bow), 1e-3f);
    EXPECT_LT(Degrees(j.player->localRotation(), player), 1e-3f);
}

// After a shot from a low aim the bow and the player (with the travel camera)
// ease back to the centred stick's aim at the aiming rate: 5 % of the way
// each frame from the release on, until the next aim takes over.
TEST(BowAim, AfterAShotTheViewEasesBackToTheCentredAim) {
    JourneyWorld j(Level{});
    j.tw.Step();
    j.Press();
    j.tw.Step();
    Hold(j, {0.6f, -0.8f}, 400);
    const Quaternion neutral = Quaternion::identity();
    ASSERT_LT(Degrees(j.player->localRotation(), Quaternion::Euler(8, 9, 0)), 0.05f)
        << "pitched down and a little right";
    const int before = j.supply->arrowsAmount;
    j.Release();
    j.tw.Step();
    ASSERT_EQ(j.supply->arrowsAmount, before - 1) << "the release shot";
    float playerLeft = Degrees(j.player->localRotation(), neutral);
    float bowLeft = Degrees(j.bow->object().localRotation(), neutral);
    for (int frame = 0; frame < 5; ++frame) {
        j.tw.Step();
        const float playerNow = Degrees(j.player->localRotation(), neutral);
        const float bowNow = Degrees(j.bow->object().localRotation(), neutral);
        EXPECT_NEAR(playerNow / playerLeft, 0.95f, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(bowNow / bowLeft, 0.95f, 2e-3f) << "frame " << frame;
        playerLeft = playerNow;
        bowLeft = bowNow;
    }
    j.tw.StepSeconds(3);
    EXPECT_LT(Degrees(j.player->localRotation(), neutral), 0.05f);
    EXPECT_LT(Degrees(j.bow->object().localRotation(), neutral), 0.05f);

    // The next aim starts from the neutral view and takes over at once.
    j.Press();
    j.tw.Step();
    Hold(j, {0, 1}, 400);
    EXPECT_LT(Degrees(j.player->localRotation(), Quaternion::Euler(-10, 0, 0)), 0.05f);
}
