/*
 * Checks how a follow camera takes the view from a travelling camera and hands it back. The
 * component changes the priority and targets of its own virtual camera; the brain then picks the
 * active camera on the next step, so the tests step the world after each call and before looking
 * at the view.
 */
#include "camera/CameraArrowsFollow.h"
#include "platform/render/Render.h"
#include "platform/vcam/CameraBrain.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

TEST(CameraArrowsFollow, TakesOverAtTwelveAndGivesWayAtZeroWhileStayingMoving) {
    TestWorld w;
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Main Camera", "behaviours": [{"type": "Camera"},
                                               {"type": "CameraBrain", "blendTime": 0}]},
        {"name": "Travel", "position": [0, 5, -10],
         "behaviours": [{"type": "VirtualCamera", "priority": 6}]},
        {"name": "ArrowCam", "position": [50, 50, 50],
         "behaviours": [{"type": "CameraArrowsFollow"},
                        {"type": "VirtualCamera", "priority": 30, "followOffset": [0, 0, -2]}]},
        {"name": "Arrow", "position": [0, 2, 20]}]})");
    // The later lookups index the root objects in the order the JSON lists them, so a new object
    // belongs at the end.
    ASSERT_NE(s, nullptr);
    auto roots = s->GetRootObjects();
    SceneObject* camera = roots[0];
    auto* brain = camera->GetBehaviour<CameraBrain>();
    SceneObject* arrow = roots[3];
    ASSERT_TRUE(CameraArrowsFollow::instance);
    CameraArrowsFollow& follow = *CameraArrowsFollow::instance;
    EXPECT_EQ(follow.cmVirtCam.get(), roots[2]->GetBehaviour<VirtualCamera>());
    // The scene asks for 30, which would beat Travel's 6 from the first frame if the component did
    // not reset it.
    EXPECT_EQ(follow.cmVirtCam->priority, 0) << "kept at 0 from creation";
    EXPECT_FALSE(follow.isCameraMoving);

    w.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera()->object().name, "Travel");

    follow.EnableArrowFollowCamera(arrow);
    EXPECT_EQ(follow.cmVirtCam->priority, 12);
    EXPECT_TRUE(follow.isCameraMoving);
    w.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera().get(), follow.cmVirtCam.get());
    // With no blend time one step is enough: the arrow at (0, 2, 20) plus the offset (0, 0, -2)
    // gives (0, 2, 18).
    EXPECT_EQ(camera->position(), Vector3(0, 2, 18));
    arrow->SetPosition({0, 4, 30});
    w.Step();
    EXPECT_EQ(camera->position(), Vector3(0, 4, 28));

    follow.DisableArrowFollowCamera();
    EXPECT_EQ(follow.cmVirtCam->priority, 0);
    EXPECT_FALSE(follow.cmVirtCam->follow);
    EXPECT_FALSE(follow.cmVirtCam->lookAt);
    EXPECT_TRUE(follow.isCameraMoving) << "stays set for the rest of the level";
    w.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera()->object().name, "Travel");
}

TEST(CameraArrowsFollow, WithoutAVirtualCameraItLogsButStillMarksTheCameraMoving) {
    TestWorld w;
    auto* follow = w->CreateObject("Bare")->AddBehaviour<CameraArrowsFollow>();
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "no VirtualCamera on the object"));
    follow->EnableArrowFollowCamera(w->CreateObject("Arrow"));
    EXPECT_TRUE(follow->isCameraMoving);
    // Disabling must also cope with the missing virtual camera; reaching the end of the test is
    // the check.
    follow->DisableArrowFollowCamera();
}
