/*
 * Checks that a camera on a screen narrower than the 720 x 1280 reference opens its view until it
 * shows the reference's width, and that a wider screen keeps the designed height. Most tests build
 * a rig with a 60 degree, size 10 camera, step the world so the component writes its result, and
 * read the camera back. The rest cover the blend factor, a virtual camera competing for the lens,
 * bad set-up, and a safe area, where two rigs are projected and compared point by point.
 */
#include "camera/CameraConstantWidth.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A widthOrHeight of 0 holds the reference width and 1 leaves the view as set. The world is
// declared first and so exists before the constructor body creates objects in it.
struct Rig {
    Rig(int width, int height, float widthOrHeight = 0, bool ortho = false) {
        SceneObject* o = w->CreateObject("Main Camera");
        cam = o->AddBehaviour<Camera>();
        cam->fieldOfView = 60;
        cam->orthographic = ortho;
        cam->orthographicSize = 10;
        cam->SetPixelSize(width, height);
        keeper = o->AddBehaviour<CameraConstantWidth>();
        keeper->widthOrHeight = widthOrHeight;
    }
    TestWorld w;
    Camera* cam = nullptr;
    CameraConstantWidth* keeper = nullptr;
};

} // namespace

TEST(CameraConstantWidth, CalcVerticalFovConvertsBetweenHorizontalAndVertical) {
    EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(90, 1), 90, 1e-4f);
    // One function serves both directions: tan(30°) / 1.778 = 0.325, which is half of 35.98
    // degrees, and the reciprocal aspect turns that back into 60.
    float horizontal = CameraConstantWidth::CalcVerticalFov(60, 1280.0f / 720.0f);
    EXPECT_NEAR(horizontal, 35.98f, 0.01f) << "the reference screen's horizontal view";
    EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(horizontal, 720.0f / 1280.0f), 60, 1e-3f);
}

TEST(CameraConstantWidth, PerspectiveKeepsTheWidthOfTheReferenceScreen) {
    // Wider screens than 9:16 (the tablet, a landscape window) keep the
    // designed height: their field of view never narrows below the design's.
    struct Case {
        int width, height;
        float fov;
    } cases[] = {
        {720, 1280, 60}, {1080, 1920, 60}, {1080, 2340, 70.26f}, {1536, 2048, 60}, {1280, 720, 60}};
    // At 1080 x 2340 the aspect is 0.4615, so 0.325 / 0.4615 = 0.704 gives 70.26 degrees. At 1536
    // x 2048 the same sum gives about 46.8, and the designed 60 stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Rig r(c.width, c.height);
        r.w.Step();
        EXPECT_NEAR(r.cam->fieldOfView, c.fov, 0.01f);
        // Back on the reference size the answer must be 60 again, so the component has to work
        // from the designed angle and not from the 70.26 it wrote a frame earlier.
        r.cam->SetPixelSize(720, 1280);
        r.w.Step();
        EXPECT_NEAR(r.cam->fieldOfView, 60, 1e-3f) << "recomputed every frame";
    }
}

TEST(CameraConstantWidth, WidthOrHeightOneKeepsTheCameraAsSetAndHalfBlends) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Rig keep(1080, 2340, 1, ortho);
        keep.w.Step(2);
        EXPECT_FLOAT_EQ(keep.cam->fieldOfView, 60);
        EXPECT_FLOAT_EQ(keep.cam->orthographicSize, 10);

        Rig half(1080, 2340, 0.5f, ortho);
        half.w.Step();
        // The blend is a plain average of the results, of 12.19 and 10 for the size and of the two
        // angles, not their tangents, for the field of view.
        if (ortho)
            EXPECT_NEAR(half.cam->orthographicSize, (10 * 0.5625f / (1080.0f / 2340) + 10) / 2,
                        1e-3f);
        else
            EXPECT_NEAR(half.cam->fieldOfView, (70.26f + 60) / 2, 0.01f);

        Rig over(1080, 2340, 7, ortho);
        over.w.Step();
        EXPECT_FLOAT_EQ(over.cam->fieldOfView, 60) << "the blend factor is clamped";
        EXPECT_FLOAT_EQ(over.cam->orthographicSize, 10);
    }
}

TEST(CameraConstantWidth, OrthographicSizeKeepsTheWidth) {
    Rig r(1080, 2340, 0, true);
    r.w.Step();
    EXPECT_NEAR(r.cam->orthographicSize, 10 * 0.5625f * 2340 / 1080, 1e-3f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60) << "a perspective setting is left alone";
    // Holding the width here would shrink the size to 10 * 0.5625 / 0.75 = 7.5, so the designed 10
    // wins.
    Rig tablet(1536, 2048, 0, true);
    tablet.w.Step();
    EXPECT_FLOAT_EQ(tablet.cam->orthographicSize, 10) << "a wider screen keeps the height";
}

// The virtual camera asks for 40 degrees, yet the result is the one derived from the camera's own
// 60. The component must therefore write after the brain and not take the brain's lens as its
// design.
TEST(CameraConstantWidth, HasTheLastWordOverTheBrainsLens) {
    Rig r(1080, 2340);
    r.cam->object().AddBehaviour<CameraBrain>();
    SceneObject* v = r.w->CreateObject("Vcam");
    v->AddBehaviour<VirtualCamera>()->fieldOfView = 40;
    r.w.Step(2);
    EXPECT_NEAR(r.cam->fieldOfView, 70.26f, 0.01f);
}

TEST(CameraConstantWidth, AReferenceWithoutAreaIsAnErrorAndTheDefaultServes) {
    Rig r(1080, 2340);
    // A height of 0 gives no usable aspect; 70.26 shows that 720 x 1280 was used in its place.
    r.keeper->defaultResolution = {720, 0};
    r.w.Step();
    EXPECT_TRUE(r.w.LogContains(LogLevel::Error, "defaultResolution must be positive"));
    EXPECT_NEAR(r.cam->fieldOfView, 70.26f, 0.01f);
}

TEST(CameraConstantWidth, WithoutACameraItLogsAndDoesNothing) {
    TestWorld w;
    w->CreateObject("Bare")->AddBehaviour<CameraConstantWidth>();
    w.Step(2);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "no Camera on the object"));
}

// With a notch and a home bar, the safe area between them shows what a whole
// screen of its size would show: every point lands at the same place inside
// it, shifted up by the home bar; the covered strips show more of the view.
TEST(CameraConstantWidth, TheSafeAreaFramesTheViewAsAScreenOfItsSize) {
    struct Case {
        int width, height;
        float top, bottom;
        bool ortho;
    } cases[] = {{720, 1280, 80, 60, false},
                 {1080, 2340, 132, 102, false},
                 {1536, 2048, 0, 40, false},
                 {720, 1280, 80, 60, true}};
    // The points lie at different depths and off the centre, so a shift that is right at one
    // distance only would fail.
    const Vector3 points[] = {{0, 0, 20}, {3, 4, 12}, {-2, -3, 8}, {1, 6, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.ortho ? " orthographic" : ""));
        Rig notched(c.width, c.height, 0, c.ortho);
        UiScreen& s = UiEventSystem::Ensure(notched.w.world()).screen;
        s = {c.width, c.height, 0, 0, c.top, c.bottom};
        // The first case leaves 1280 - 80 - 60 = 1140 rows. The notched camera must fit into them
        // what the plain one shows on its whole 720 x 1140 screen.
        const int inner = c.height - int(c.top) - int(c.bottom);
        Rig plain(c.width, inner, 0, c.ortho);
        UiEventSystem::Ensure(plain.w.world()).screen = {c.width, inner};
        notched.w.Step();
        plain.w.Step();
        for (const Vector3& p : points) {
            const Vector3 a = notched.cam->WorldToScreenPoint(p);
            const Vector3 b = plain.cam->WorldToScreenPoint(p);
            EXPECT_NEAR(a.x, b.x, 0.05f);
            // Screen y counts up from the bottom edge, so only the home bar's height separates the
            // two; the notch does not enter.
            EXPECT_NEAR(a.y, b.y + c.bottom, 0.05f);
            const Vector3 back = notched.cam->ScreenToWorldPoint(a);
            EXPECT_LT(Vector3::Distance(back, p), 1e-3f) << "the shift undone on the way back";
        }
    }
}
