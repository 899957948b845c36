/*
 * Pins down how CameraBrain picks one live VirtualCamera and drives the scene's Camera from it:
 * position, rotation and field of view. Each test builds a fresh VcamWorld, changes cameras or
 * priorities, then steps frames so that the brain can act before the result is read. With
 * blendTime 0 a change lands in one step; in the blending tests the step counts follow from frames
 * of 0.125 s, so changing the frame length or a blendTime means working out the expected numbers
 * again.
 */
#include "VcamTestSupport.h"

TEST(CameraBrain, ShowsTheLiveCameraOfHighestPriorityAndTheLatestEnabledOnTies) {
    VcamWorld w;
    w.brain->blendTime = 0;
    VirtualCamera* a = w.Add("A", {0, 0, 0}, 10, 50);
    VirtualCamera* b = w.Add("B", {10, 0, 0}, 20, 70);
    w.Step();
    EXPECT_EQ(w.brain->ActiveVirtualCamera().get(), b);
    ExpectNear(w.CameraPosition(), {10, 0, 0});
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 70);

    // B's priority of 20 stops counting while it is disabled, so A wins with 10.
    b->SetEnabled(false);
    w.Step();
    EXPECT_EQ(w.brain->ActiveVirtualCamera().get(), a) << "a disabled camera gives way";
    ExpectNear(w.CameraPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 50);

    VirtualCamera* c = w.Add("C", {0, 5, 0}, 10);
    w.Step();
    EXPECT_EQ(w.brain->ActiveVirtualCamera().get(), c) << "enabled after A at the same priority";
    // Off and on again between two steps is enough to make A the later one enabled. Both hold
    // priority 10, so the tie passes from C to A.
    a->SetEnabled(false);
    a->SetEnabled(true);
    w.Step();
    EXPECT_EQ(w.brain->ActiveVirtualCamera().get(), a) << "re-enabled: now the latest";

    // B is enabled again with the highest priority, 20, so only its inactive object keeps it from
    // winning.
    b->SetEnabled(true);
    b->object().SetActive(false);
    w.Step();
    EXPECT_EQ(w.brain->ActiveVirtualCamera().get(), a) << "an inactive object is not live";

    a->priority = -1;
    w.Step();
    EXPECT_EQ(w.brain->ActiveVirtualCamera().get(), c) << "priorities are read every frame";
}

TEST(CameraBrain, CameraFollowsAnObjectMovedByCodeWhenItHasNoTargets) {
    VcamWorld w;
    VirtualCamera* a = w.Add("A", {0, 0, 0}, 10);
    a->object().SetEulerAngles({0, 30, 0});
    w.Step();
    // Checked after every single step: a camera that lagged its object by one frame would be a
    // whole unit behind in x.
    for (int i = 1; i <= 3; ++i) {
        a->object().SetPosition({float(i), 0, 2});
        w.Step();
        ExpectNear(w.CameraPosition(), {float(i), 0, 2});
    }
    EXPECT_NEAR(Quaternion::Angle(w.cam->object().rotation(), Quaternion::Euler(0, 30, 0)), 0,
                0.1f);
}

TEST(CameraBrain, BlendsWithAnEaseInOutOverTheBlendTime) {
    VcamWorld w; // 0.125 s frames
    w.brain->blendTime = 2;
    w.Add("A", {0, 0, 0}, 10, 40);
    VirtualCamera* b = w.Add("B", {8, 0, 0}, 5, 80);
    b->object().SetEulerAngles({0, 90, 0});
    w.Step();
    SCOPED_TRACE("the first camera shown is a cut");
    ExpectNear(w.CameraPosition(), {0, 0, 0});
    EXPECT_FALSE(w.brain->IsBlending());

    b->priority = 20;
    w.Step(4); // 0.5 s: a quarter of the time, less than a quarter of the way
    EXPECT_TRUE(w.brain->IsBlending());
    // The ease is t * t * (3 - 2t). At t = 0.25 it gives 0.15625, so x is 1.25 and the field of
    // view 46.25; a linear blend would give 2 and 50.
    const float quarter = 0.25f * 0.25f * (3 - 2 * 0.25f);
    ExpectNear(w.CameraPosition(), {8 * quarter, 0, 0});
    EXPECT_NEAR(w.cam->fieldOfView, 40 + 40 * quarter, 1e-3f);

    w.Step(4); // 1 s: half-way
    ExpectNear(w.CameraPosition(), {4, 0, 0});
    EXPECT_NEAR(w.cam->fieldOfView, 60, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(w.cam->object().rotation(), Quaternion::Euler(0, 45, 0)), 0,
                0.1f);

    w.Step(8); // 2 s: there
    ExpectNear(w.CameraPosition(), {8, 0, 0});
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 80);
    EXPECT_FALSE(w.brain->IsBlending());
}

TEST(CameraBrain, BlendFollowsTheOutgoingCameraWhileItStaysLive) {
    VcamWorld w;
    w.brain->blendTime = 2;
    VirtualCamera* a = w.Add("A", {0, 0, 0}, 10);
    VirtualCamera* b = w.Add("B", {8, 0, 0}, 5);
    w.Step();
    b->priority = 20;
    // A moves while it is being blended away from. Half-way, the result lies midway between A's
    // new place (0, 4, 0) and B's (8, 0, 0); a start frozen at the change would give (4, 0, 0).
    a->object().SetPosition({0, 4, 0});
    w.Step(8);
    ExpectNear(w.CameraPosition(), {4, 2, 0});
}

TEST(CameraBrain, ChangeInMidBlendBlendsOnFromWhereTheCameraIs) {
    VcamWorld w;
    w.brain->blendTime = 2;
    w.Add("A", {0, 0, 0}, 10);
    VirtualCamera* b = w.Add("B", {8, 0, 0}, 5);
    VirtualCamera* c = w.Add("C", {4, 8, 0}, 5);
    w.Step();
    b->priority = 20;
    w.Step(8);
    Vector3 mid = w.CameraPosition(); // (4, 0, 0)
    // C takes over with the blend to B half done. One frame is 1/16 of the new blend, eased to
    // about 0.011, so the camera moves about 0.09 of the 8 units to C. Starting again from A or B
    // would jump by about 4.
    c->priority = 30;
    w.Step();
    EXPECT_LT(Vector3::Distance(w.CameraPosition(), mid), 0.2f) << "no jump at the change";
    // With the frame above this makes 16 frames, the full 2 s counted from the second change.
    w.Step(15);
    ExpectNear(w.CameraPosition(), {4, 8, 0});
}

TEST(CameraBrain, BlendTimeZeroCuts) {
    VcamWorld w;
    w.brain->blendTime = 0;
    w.Add("A", {0, 0, 0}, 10, 40);
    VirtualCamera* b = w.Add("B", {8, 0, 0}, 5, 80);
    w.Step();
    b->priority = 20;
    w.Step();
    ExpectNear(w.CameraPosition(), {8, 0, 0});
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 80);
    EXPECT_FALSE(w.brain->IsBlending());
}

// The camera shown last destroyed (its level unloaded), a frame or more
// without any, then a new one: the new one is cut to, not blended into from
// where the old one stood; a later change blends again.
TEST(CameraBrain, CutsToTheNextCameraWhenTheOneShownWasDestroyed) {
    VcamWorld w;
    w.brain->blendTime = 2;
    VirtualCamera* a = w.Add("A", {0, 0, 0}, 10, 40);
    w.Step();
    Destroy(a->object());
    w.Step(2);
    ExpectNear(w.CameraPosition(), {0, 0, 0});
    w.Add("B", {8, 0, 0}, 10, 80);
    // blendTime is still 2, so a blend would have reached only about x = 0.09 in this frame; x = 8
    // proves the cut.
    w.Step();
    ExpectNear(w.CameraPosition(), {8, 0, 0});
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 80);
    EXPECT_FALSE(w.brain->IsBlending());
    w.Add("C", {0, 8, 0}, 20);
    w.Step();
    EXPECT_TRUE(w.brain->IsBlending()) << "B is still there to blend from";
}

TEST(CameraBrain, LeavesTheCameraAloneWithoutLiveVirtualCameras) {
    VcamWorld w;
    w.cam->object().SetPosition({1, 2, 3});
    w.cam->fieldOfView = 33;
    w.Step(3);
    ExpectNear(w.CameraPosition(), {1, 2, 3});
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 33);
}

TEST(CameraBrain, LoadsFromASceneFile) {
    VcamWorld w;
    Scene* s = w.LoadJson(R"({"objects": [
        {"id": "t", "name": "Target", "position": [0, 0, 10]},
        {"name": "Rig", "position": [0, 3, 0], "behaviours": [{"type": "VirtualCamera",
          "priority": 11, "lookAt": {"ref": "t"}, "fieldOfView": 45,
          "noise": {"profile": "noise/flying.json", "amplitudeGain": 0}}]},
        {"name": "Brain", "behaviours": [{"type": "CameraBrain", "blendTime": 0.5}]}]})");
    ASSERT_NE(s, nullptr);
    // Root objects are indexed in file order: Target 0, Rig 1, Brain 2.
    auto* v = s->GetRootObjects()[1]->GetBehaviour<VirtualCamera>();
    EXPECT_EQ(v->priority, 11);
    EXPECT_TRUE(v->noise.profile) << "profile read on creation";
    EXPECT_FLOAT_EQ(s->GetRootObjects()[2]->GetBehaviour<CameraBrain>()->blendTime, 0.5f);
    w.Step();
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 45);
    // The rig at height 3 looks at the target 10 ahead on the ground, hence (0, -3, 10). The
    // profile is loaded, but its amplitudeGain of 0 keeps noise out of the aim.
    ExpectNear(w.cam->object().forward(), Vector3(0, -3, 10).normalized());
}
