/*
 * Checks how a camera maps between world and screen, and which camera counts as the main one. The
 * fixture puts a tagged camera in a fresh world with a portrait view of 720 by 1280 pixels. Screen
 * points hold pixels in x and y, with y growing upward, and the depth from the camera in z, which
 * is what makes the mapping reversible.
 */
#include "platform/render/Render.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* o = w->CreateObject("cam");
        o->tag = "MainCamera";
        // Off the origin and turned about two axes, so a round trip only works if position and
        // rotation are both undone.
        o->SetPosition({1, 2, -10});
        o->SetEulerAngles({10, 20, 0});
        cam = o->AddBehaviour<Camera>();
        cam->SetPixelSize(720, 1280);
    }
    TestWorld w;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripInBothProjections) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, -1, 5), Vector3(-2, 4, 30)}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
        }
        for (Vector3 s : {Vector3(0, 0, 1), Vector3(360, 640, 7), Vector3(700, 20, 50)})
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-2f);
    }
}

TEST_F(CameraTest, FieldOfViewAndOrthographicSizeSetTheVisibleHeight) {
    SceneObject& o = cam->object();
    o.SetPosition({0, 0, 0});
    o.SetRotation(Quaternion::identity());
    cam->fieldOfView = 60;
    // With a 60 degree field the half height at depth 10 is 10 * tan 30° = 5.774, which must land
    // on the top edge. Half the width is that times 0.5625, or 3.248.
    const float d = 10, half = d * std::tan(30 * Mathf::Deg2Rad);
    ExpectNear(cam->WorldToScreenPoint({0, half, d}), {360, 1280, d}, 1e-2f);
    ExpectNear(cam->WorldToScreenPoint({half * cam->aspect(), 0, d}), {720, 640, d}, 1e-2f);
    cam->orthographic = true;
    // The size is half the visible height, so y -4 lands on the bottom edge whatever the depth.
    cam->orthographicSize = 4;
    ExpectNear(cam->WorldToScreenPoint({0, -4, 25}), {360, 0, 25}, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 720.0f / 1280.0f, 1e-6f);

    ScreenRay ray = cam->ScreenPointToRay({360, 640});
    ExpectNear(ray.direction, Vector3::forward());
    ExpectNear(ray.origin, {0, 0, cam->nearClipPlane});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), cam);
    SceneObject* other = w->CreateObject("other");
    Camera* untagged = other->AddBehaviour<Camera>();
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), untagged);
    // Enabling again puts this camera behind the other one: the order of enabling decides, not
    // that of creation.
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), untagged) << "enabled first, found first";
    EXPECT_EQ(Camera::current(), nullptr) << "nothing is being rendered";
}

} // namespace
