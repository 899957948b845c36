/*
 * Places virtual cameras in a stepped world, gives them follow and look-at targets, and compares
 * the resulting camera pose with positions and directions worked out by hand. Rigid settings are
 * checked for exact values after one step, while damped ones are checked for lag first and
 * convergence later.
 */
#include "VcamTestSupport.h"

#include <cmath>

TEST(VirtualCamera, RigidFollowKeepsTheOffsetInTheTargetsSpaceOrTheWorlds) {
    VcamWorld w;
    SceneObject* target = w->CreateObject("Target");
    target->SetPosition({1, 0, 1});
    target->SetEulerAngles({0, 90, 0}); // forward is now +x
    VirtualCamera* v = w.Add("V", {20, 20, 20}, 10);
    v->follow = target;
    v->followOffset = {0, 2, -5};
    w.Step();
    // With forward at +x, the offset's -5 along z becomes -5 along x: (1, 0, 1) + (-5, 2, 0) =
    // (-4, 2, 1).
    ExpectNear(v->object().position(), {-4, 2, 1});
    ExpectNear(w.CameraPosition(), {-4, 2, 1});

    // The target stays turned, but a world offset ignores that: (3, 0, 0) + (0, 2, -5).
    v->followOffsetSpace = FollowOffsetSpace::World;
    target->SetPosition({3, 0, 0});
    w.Step();
    ExpectNear(w.CameraPosition(), {3, 2, -5});
}

TEST(VirtualCamera, DampedFollowLagsThenConverges) {
    VcamWorld w(1.0 / 60);
    SceneObject* target = w->CreateObject("Target");
    VirtualCamera* v = w.Add("V", {10, 0, 0}, 10);
    v->follow = target;
    v->followOffsetSpace = FollowOffsetSpace::World;
    v->positionDamping = {1, 0, 1};
    target->SetPosition({0, 5, 0});
    w.Step();
    Vector3 p = w.CameraPosition();
    EXPECT_GT(p.x, 9) << "damped axis moves a little";
    EXPECT_LT(p.x, 10);
    EXPECT_NEAR(p.y, 5, 1e-4f) << "an axis with damping 0 is rigid";
    w.StepSeconds(1);
    // One percent of the 10 unit gap is 0.1, inside the 0.15 allowed.
    EXPECT_NEAR(w.CameraPosition().x, 0, 0.15f) << "about 99% of the gap in the damping time";
    w.StepSeconds(2);
    ExpectNear(w.CameraPosition(), {0, 5, 0}, 1e-3f);
}

TEST(VirtualCamera, LookAtPointsTheCameraAtTheTargetWithDamping) {
    VcamWorld w(1.0 / 60);
    SceneObject* target = w->CreateObject("Target");
    target->SetPosition({5, 0, 0});
    VirtualCamera* v = w.Add("V", {0, 0, -10}, 10);
    v->lookAt = target;
    v->lookAtOffset = {0, 1, 0};
    w.Step();
    // The aim point is (5, 1, 0), seen from (0, 0, -10).
    Vector3 want = Vector3(5, 1, 10).normalized();
    ExpectNear(w.cam->object().forward(), want);

    // Damping is set only after the first step, so the lag is measured from an exact aim.
    v->aimDamping = 0.5f;
    target->SetPosition({-5, 0, 0});
    w.Step();
    Vector3 wantNow = Vector3(-5, 1, 10).normalized();
    EXPECT_GT(Vector3::Angle(w.cam->object().forward(), wantNow), 5) << "damped aim lags";
    w.StepSeconds(2);
    EXPECT_LT(Vector3::Angle(w.cam->object().forward(), wantNow), 0.05f);
}

TEST(VirtualCamera, FollowAndLookAtTogetherTrackAMovingTarget) {
    VcamWorld w;
    SceneObject* arrow = w->CreateObject("Arrow");
    VirtualCamera* v = w.Add("V", {0, 0, 0}, 10);
    v->follow = arrow;
    v->lookAt = arrow;
    v->followOffset = {0, 1, -3};
    for (int i = 0; i < 5; ++i) {
        arrow->SetPosition({0, 2.0f * i, 4.0f * i});
        w.Step();
        ExpectNear(w.CameraPosition(), {0, 2.0f * i + 1, 4.0f * i - 3});
        // Target minus camera is (0, -1, 3) in each frame, so the direction stays constant while
        // both move.
        ExpectNear(w.cam->object().forward(), Vector3(0, -1, 3).normalized());
    }
    Destroy(*arrow);
    w.Step(2);
    SCOPED_TRACE("a destroyed target leaves the camera put");
    // The last frame had the target at (0, 8, 16), which puts the camera at (0, 9, 13).
    ExpectNear(w.CameraPosition(), {0, 9, 13});
}
