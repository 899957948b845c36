/*
 * Checks how presses on a full-screen image become touch, release, swipe and drag events. Handlers
 * hooked up in the set-up count or store each event, and the tests then either send pointer input
 * through the UI or set the two touch points and classify them directly. Swipes are judged on
 * world positions taken from the main camera, drags on raw screen pixels.
 */
#include "flow/InputSystem.h"
#include "platform/core/Scene.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Dir = InputSystem::SwipeDirection;

// An orthographic camera where 100 screen pixels are one world unit, and a
// full-screen UI image carrying the input system.
class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiEventSystem::Ensure(tw.world());
        // A half-height of 6.4 units makes 12.8 units over 1280 pixels, hence the 100 pixels to a
        // unit. The image is fully transparent but stretched over the whole canvas, so a press at
        // any point reaches the input system.
        tw.LoadJson(R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "behaviours": [
            {"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]},
          {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}],
           "children": [{"name": "Touch", "behaviours": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "InputSystem"}]}]}]})");
        input = InputSystem::Instance();
        ASSERT_TRUE(input);
        input->OnTouch += [this] { ++touches; };
        input->OnRelease += [this] { ++releases; };
        input->OnSwipe += [this](Dir d) { swipes.push_back(d); };
        input->OnDragAction += [this](Vector2 d) { drags.push_back(d); };
        tw.Step();
    }
    // Press, move and release each get a frame of their own, so the input system sees them as
    // separate events in order. Equal points make a tap.
    void Gesture(Vector2 from, Vector2 to) {
        tw.PointerDown(from);
        tw.Step();
        tw.PointerMove(to);
        tw.Step();
        tw.PointerUp(to);
        tw.Step();
    }
    TestWorld tw;
    InputSystem* input = nullptr;
    int touches = 0, releases = 0;
    std::vector<Dir> swipes;
    std::vector<Vector2> drags;
};

TEST_F(InputSystemTest, SwipeClassifiesWorldMovement) {
    struct Case {
        Vector3 from, to;
        std::optional<Dir> want;
    } cases[] = {
        {{1, 1, 0}, {1, 1, 0}, std::nullopt}, // no movement
        {{0, 0, 0}, {3, 1, 0}, Dir::Right},   // 3 right, 1 up
        {{0, 0, 0}, {-3, 1, 0}, Dir::Left},
        {{0, 0, 0}, {1, 3, 0}, Dir::Up},
        {{0, 0, 0}, {-1, -3, 0}, Dir::Down},
        {{0, 0, 0}, {2, 2, 0}, std::nullopt}, // equal diagonal
        {{0, 0, 0}, {-2, 2, 0}, std::nullopt},
        {{0, 0, 5}, {0.001f, 0, -5}, Dir::Right}, // no minimum distance; z does not count
    };
    for (const Case& c : cases) {
        swipes.clear();
        // Bypasses the pointer, so the rule is tested on exact world points. The longer axis wins
        // and its sign gives the direction: (-1, -3) is Down. Equal lengths such as (2, 2) raise
        // nothing.
        input->startTouchPosition = c.from;
        input->endTouchPosition = c.to;
        input->Swipe();
        if (c.want)
            EXPECT_EQ(swipes, std::vector<Dir>{*c.want}) << c.to.x << "," << c.to.y;
        else
            EXPECT_TRUE(swipes.empty()) << c.to.x << "," << c.to.y;
    }
}

TEST_F(InputSystemTest, PressAndReleaseRaiseTouchReleaseAndTheSwipe) {
    // A tap: touch and release, no swipe.
    Gesture({360, 640}, {360, 640});
    // Counters and lists are not reset between gestures, so the numbers after the second one
    // include this tap.
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(swipes.empty());
    // 3 units right and 1 up on screen, with 100 pixels to the unit.
    Gesture({360, 640}, {660, 740});
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(swipes, std::vector<Dir>{Dir::Right});
    // The points are world points at the camera's near clip distance.
    EXPECT_NEAR(input->startTouchPosition.x, 0, 1e-4f);
    // 300 pixels right and 100 up of the start point, divided by 100, give 3 and 1.
    EXPECT_NEAR(input->endTouchPosition.x, 3, 1e-4f);
    EXPECT_NEAR(input->endTouchPosition.y, 1, 1e-4f);
    // The camera stands at z = -10 and looks along positive z, so its near plane at 0.3 lies at
    // -9.7.
    EXPECT_NEAR(input->endTouchPosition.z, -10 + 0.3f, 1e-4f);
}

TEST_F(InputSystemTest, DragActionGetsScreenPixelDeltas) {
    tw.PointerDown({100, 100});
    tw.Step();
    tw.PointerMove({130, 90});
    tw.Step();
    tw.PointerMove({130, 150});
    tw.Step();
    tw.PointerUp({130, 150});
    tw.Step();
    // Each entry is the move since the previous pointer position, not since the press: (130, 90)
    // to (130, 150) gives (0, 60). In world units it would be 0.6.
    EXPECT_EQ(drags, (std::vector<Vector2>{{30, -10}, {0, 60}}));
}

TEST_F(InputSystemTest, NothingWithoutAMainCamera) {
    // The camera is the first root object in the JSON. Without it screen points cannot be turned
    // into world points, and the whole gesture is dropped, drags included, although those need no
    // camera position.
    Destroy(*tw->scenes().GetActiveScene()->GetRootObjects().front());
    tw.Step();
    Gesture({360, 640}, {700, 700});
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_TRUE(drags.empty());
    EXPECT_EQ(input->MainCamera(), nullptr);
}

} // namespace
