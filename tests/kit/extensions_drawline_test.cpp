/*
 * Checks how many debug lines Extensions::DrawLine adds for a given width, and where they lie. The
 * results are read back from the static list in DebugLines, which the fixture empties around each
 * test. Widths up to 1 work without a camera; thicker lines are built from several parallel ones
 * spaced in screen pixels, so those tests first make the fixture's camera current and then project
 * the stored ends back to the screen to compare them.
 */
#include "kit/Extensions.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Render.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Debug lines drawn with and without a camera being rendered; the camera
// looks along +z from the origin at 720 x 1280 pixels.
class DrawLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list of lines outlives a test, so a leftover from an earlier one would upset the
        // size checks.
        DebugLines::Clear();
        camera = w->CreateObject("cam")->AddBehaviour<Camera>();
    }
    void TearDown() override { DebugLines::Clear(); }
    TestWorld w;
    Camera* camera = nullptr;
};

// An omitted width and a negative one draw nothing, while 0.3 and 1 each give exactly one line
// with its ends unchanged.
TEST_F(DrawLineTest, ThinLinesNeedNoCamera) {
    Extensions::DrawLine({0, 0, 0}, {1, 0, 0});
    Extensions::DrawLine({0, 0, 0}, {1, 0, 0}, -2);
    EXPECT_TRUE(DebugLines::Lines().empty());
    Extensions::DrawLine({0, 0, 0}, {1, 2, 3}, 0.3f);
    Extensions::DrawLine({0, 0, 0}, {4, 5, 6}, 1);
    ASSERT_EQ(DebugLines::Lines().size(), 2u);
    EXPECT_EQ(DebugLines::Lines()[0].to, Vector3(1, 2, 3));
    EXPECT_EQ(DebugLines::Lines()[1].from, Vector3(0, 0, 0));
    EXPECT_EQ(DebugLines::Lines()[1].to, Vector3(4, 5, 6));
    EXPECT_FALSE(w.LogContains("Camera.current is null"));
}

TEST_F(DrawLineTest, AThickLineWithoutACurrentCameraIsAnError) {
    Extensions::DrawLine({0, 0, 0}, {1, 0, 0}, 1.5f);
    EXPECT_TRUE(DebugLines::Lines().empty());
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "Camera.current is null"));
}

TEST_F(DrawLineTest, AThickLineIsSpreadAcrossTheScreenAtBothEndsDepths) {
    // Thick lines need a current camera; this object provides it until the end of the test.
    const Camera::Rendering rendering(*camera);
    const Vector3 from(-1, 0, 5), to(2, 0, 9); // level with the eye: horizontal on the screen
    Extensions::DrawLine(from, to, 2.5f);      // n = 3
    const auto& lines = DebugLines::Lines();
    ASSERT_EQ(lines.size(), 3u);
    const Vector3 a = camera->WorldToScreenPoint(from), b = camera->WorldToScreenPoint(to);
    // The outer lines sit just inside half the width: 0.99 * 2.5 / 2 = 1.2375 pixels to either
    // side, with the middle one unshifted.
    const float shifts[] = {-0.99f * 2.5f * 0.5f, 0, 0.99f * 2.5f * 0.5f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Vector3 sa = camera->WorldToScreenPoint(lines[i].from);
        const Vector3 sb = camera->WorldToScreenPoint(lines[i].to);
        // Along a line running right, the perpendicular is the screen's y.
        EXPECT_NEAR(sa.x, a.x, 1e-2f);
        EXPECT_NEAR(sb.x, b.x, 1e-2f);
        EXPECT_NEAR(sa.y - a.y, -shifts[i], 1e-2f);
        EXPECT_NEAR(sb.y - b.y, -shifts[i], 1e-2f);
        // The shift happens in the screen plane, so each end keeps its own distance from the
        // camera.
        EXPECT_NEAR(sa.z, 5, 1e-3f);
        EXPECT_NEAR(sb.z, 9, 1e-3f);
    }
}

TEST_F(DrawLineTest, ALineSeenEndOnCollapsesWithoutBreaking) {
    const Camera::Rendering rendering(*camera);
    // Both ends project to the same screen point, leaving no direction to take a perpendicular
    // from. All four lines must still be added, on the axis; a NaN from dividing by a zero length
    // would fail the comparisons below.
    Extensions::DrawLine({0, 0, 2}, {0, 0, 8}, 4);
    ASSERT_EQ(DebugLines::Lines().size(), 4u);
    for (const DebugLine& l : DebugLines::Lines()) {
        EXPECT_NEAR(l.from.x, 0, 1e-4f);
        EXPECT_NEAR(l.to.y, 0, 1e-4f);
        EXPECT_NEAR(l.to.z, 8, 1e-4f);
    }
}

} // namespace
