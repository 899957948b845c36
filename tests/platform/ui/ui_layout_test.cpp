/*
 * Checks the arithmetic that turns anchors, pivots and canvas units into pixel rectangles. The
 * static functions ScaleFactor and Layout are tested with plain numbers first, then a loaded scene
 * shows the same rules chained from canvas to safe area to child. Rectangles are given by their
 * lower-left corner and size, with y pointing up.
 */
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Compares to a hundredth of a pixel, and uses EXPECT so that one wrong edge does not hide the
// others.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// Match blends the width and height ratios by a geometric mean, not an arithmetic one: for 1080 x
// 2340 at 0.5 the plain average would be 1.6641, far enough from 1.65596 to fail.
TEST(CanvasScaler, ScaleFactorAcrossScreensAndMatch) {
    struct Case {
        float w, h, match, want;
    } cases[] = {
        {720, 1280, 0, 1},
        {720, 1280, 1, 1},
        {1080, 2340, 0, 1.5f},           // width rules
        {1080, 2340, 1, 2340.0f / 1280}, // height rules
        {1080, 2340, 0.5f, 1.65596f},    // sqrt(1.5 * 1.828125)
        {1536, 2048, 0, 1536.0f / 720},
        {1536, 2048, 1, 1.6f},
        {1536, 2048, 0.5f, 1.84752f}, // sqrt(2.1333 * 1.6)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactor({c.w, c.h}, {720, 1280}, c.match), c.want, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

TEST(RectLayout, PivotMovesTheDrawnRectangleNotThePosition) {
    const UiRect parent{0, 0, 720, 1280};
    const UiRect centred = RectTransform::Layout(parent, 1, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                 {0.5f, 0.5f}, {0, 0}, {200, 100});
    // The anchor point is the parent's centre (360, 640), and a centred pivot takes off half the
    // size: 360 - 100 and 640 - 50.
    ExpectRect(centred, 260, 590, 200, 100);
    // Pivot x 0.5 -> 0: half the width to the right; 0.5 -> 1: half to the left.
    const UiRect left =
        RectTransform::Layout(parent, 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 100});
    EXPECT_NEAR(left.x - centred.x, 100, 0.01f);
    const UiRect right =
        RectTransform::Layout(parent, 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {200, 100});
    EXPECT_NEAR(right.x - centred.x, -100, 0.01f);
    EXPECT_NEAR(left.y, centred.y, 0.01f);
}

TEST(RectLayout, AnchorsStretchAndScaleWithTheCanvas) {
    // A parent away from the origin exposes a forgotten offset. The strip starts at 200 + 10 * 2 =
    // 220 and is 50 * 2 tall. The last case pins the corner (500, 1000), so a 50-pixel square
    // starts at (450, 950).
    const UiRect parent{100, 200, 400, 800};
    // Bottom strip: full width, 50 units tall, 10 units up, at scale 2.
    ExpectRect(RectTransform::Layout(parent, 2, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 50}), 100,
               220, 400, 100);
    // Stretched with 20-unit margins.
    ExpectRect(RectTransform::Layout(parent, 1, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}),
               120, 220, 360, 760);
    // Local scale 0.5 about a top-right pivot.
    ExpectRect(
        RectTransform::Layout(parent, 1, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}, {0.5f, 0.5f}),
        450, 950, 50, 50);
}

TEST(RectLayout, ChildrenFollowTheirParentAndTheSafeArea) {
    TestWorld tw;
    UiEventSystem& events = UiEventSystem::Ensure(tw.world());
    // Set before loading, and the test takes no step of its own afterwards, so the rectangles must
    // be right as soon as they are asked for.
    events.screen = {1080, 2340, 0, 0, 90, 60}; // a notch on top, a bar at the bottom
    tw.LoadJson(R"({"objects": [{"name": "Canvas", "behaviours": [
        {"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Safe", "behaviours": [{"type": "SafeArea"}, {"type": "RectTransform"}],
           "children": [{"name": "TopBar", "behaviours": [{"type": "RectTransform",
              "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [0, 100]}],
              "children": [{"name": "Icon", "behaviours": [{"type": "RectTransform",
                "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                "anchoredPosition": [20, 0], "sizeDelta": [60, 60]}]}]}]}]}]})");
    SceneObject* canvas = tw->scenes().GetActiveScene()->GetRootObjects().front();
    // Width match: 1.5 pixels per unit.
    EXPECT_NEAR(canvas->GetBehaviour<Canvas>()->scaleFactor(), 1.5f, 1e-5f);
    SceneObject* bar = canvas->Find("Safe/TopBar");
    ASSERT_TRUE(bar);
    // The notch leaves the safe top at 2340 - 90 = 2250, and 100 units at scale 1.5 are 150
    // pixels. The icon sits 20 * 1.5 = 30 from the left, centred on the bar's middle at 2175.
    ExpectRect(bar->GetBehaviour<RectTransform>()->screenRect(), 0, 2250 - 150, 1080, 150);
    ExpectRect(canvas->Find("Safe/TopBar/Icon")->GetBehaviour<RectTransform>()->screenRect(), 30,
               2100 + 75 - 45, 90, 90);
}

} // namespace
