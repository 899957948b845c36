#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/BernoulliLemniscate.h"
#include "ui/Tutorial_DragToMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Kestrel::UI::BernoulliLemniscate;
using Kestrel::UI::Tutorial_DragToMove;

TEST(BernoulliLemniscate, SixtyThreePointsFromTheRightTipThroughTheCentreTwice) {
    const std::vector<Vector2> p = BernoulliLemniscate::GeneratePoint({0, 0, 0}, 1);
    ASSERT_EQ(p.size(), 63u);
    EXPECT_FLOAT_EQ(p[0].x, 1.4142135f);
    EXPECT_FLOAT_EQ(p[0].y, 0);
    // Up and left first: the upper half of the right loop.
    EXPECT_GT(p[5].y, 0);
    EXPECT_LT(p[5].x, p[0].x);
    // The centre is crossed near t = 1.6 and t = 4.7 (points 16 and 47), and
    // nowhere else comes as close.
    auto r = [&](int i) { return p[static_cast<size_t>(i)].magnitude(); };
    EXPECT_LT(r(16), 0.05f);
    EXPECT_LT(r(47), 0.05f);
    for (int i = 0; i < 63; ++i)
        if (i != 16 && i != 47) EXPECT_GT(r(i), 0.05f) << i;
    // The left tip at t = π (point 31), the last point just short of the right tip.
    EXPECT_NEAR(p[31].x, -1.4142135f, 0.01f);
    EXPECT_NEAR(p[31].y, 0, 0.07f);
    EXPECT_GT(p[62].x, 1.3f);
    EXPECT_LT(p[62].y, 0);
    // Every point lies on the curve (x² + y²)² = 2c²(x² − y²).
    for (const Vector2& q : p) {
        const float s = q.x * q.x + q.y * q.y;
        EXPECT_NEAR(s * s, 2 * (q.x * q.x - q.y * q.y), 1e-4f);
    }
}

TEST(BernoulliLemniscate, CentredOnXAndYOfTheCentreAndScaledByTheFocusDistance) {
    const std::vector<Vector2> unit = BernoulliLemniscate::GeneratePoint({0, 0, 0}, 1);
    const std::vector<Vector2> p = BernoulliLemniscate::GeneratePoint({10, -20, 99}, 150);
    ASSERT_EQ(p.size(), unit.size());
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].x, 10 + 150 * unit[i].x, 1e-3f);
        EXPECT_NEAR(p[i].y, -20 + 150 * unit[i].y, 1e-3f);
    }
}

// A drag hint on a canvas: the loop markers 300 canvas units apart, so the
// figure's foci are 150 either side of the hand's starting place.
class DragToMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* s = w.LoadJson(R"({"objects": [
          {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}],
           "children": [
             {"id": "hint", "name": "Drag", "behaviours": [
                {"type": "RectTransform"},
                {"type": "Tutorial_DragToMove", "hand": {"ref": "hand"},
                 "leftInfinityCenter": {"ref": "left"}, "rightInfinityCenter": {"ref": "right"},
                 "moveTime": 6.3}],
              "children": [
                {"id": "left", "name": "Left", "behaviours": [
                   {"type": "RectTransform", "anchoredPosition": [-100, 300]}]},
                {"id": "right", "name": "Right", "behaviours": [
                   {"type": "RectTransform", "anchoredPosition": [200, 300]}]},
                {"id": "hand", "name": "Hand", "behaviours": [
                   {"type": "RectTransform", "anchoredPosition": [40, 300], "sizeDelta": [120, 120]},
                   {"type": "Image", "sprite": "Icon/Hand"}]}]}]}]})");
        ASSERT_NE(s, nullptr);
        SceneObject* canvas = s->GetRootObjects()[0];
        hint = canvas->Find("Drag")->GetBehaviour<Tutorial_DragToMove>();
        hand = canvas->Find("Drag/Hand")->GetBehaviour<RectTransform>();
        w.Step();
    }
    TestWorld w;
    Tutorial_DragToMove* hint = nullptr;
    RectTransform* hand = nullptr;
};

// Frame by frame at 60 frames a second: a new point every 0.1 s (six frames),
// reached by a linear move, 63 moves a lap, then one frame's pause and the
// next lap over the same figure.
TEST_F(DragToMoveTest, OnePointEveryTenthOfASecondAndALapOfSixtyThree) {
    const std::vector<Vector2> points = BernoulliLemniscate::GeneratePoint({40, 300, 0}, 150);
    ASSERT_EQ(points.size(), 63u);
    const double start = w->clock().time;
    hint->Play();
    EXPECT_TRUE(hint->object().activeSelf());

    // Where the hand is at the end of each frame of two laps.
    std::vector<Vector2> at;
    for (int f = 1; f <= 2 * 63 * 6 + 10; ++f) {
        w.Step();
        at.push_back(hand->anchoredPosition);
    }
    auto near = [](Vector2 a, Vector2 b) { return Vector2::Distance(a, b) < 1e-3f; };
    // Point k is reached at the end of its sixth frame, k·0.1 + 0.1 s after Play...
    for (int k = 0; k < 63; ++k) {
        const size_t frame = static_cast<size_t>(6 * (k + 1)); // 1-based frame number
        EXPECT_TRUE(near(at[frame - 1], points[static_cast<size_t>(k)]))
            << "point " << k << " at frame " << frame;
        // ... and not a frame earlier: the move is linear over the six frames.
        const Vector2 from = k == 0 ? Vector2(40, 300) : points[static_cast<size_t>(k - 1)];
        const Vector2 half = from + (points[static_cast<size_t>(k)] - from) * 0.5f;
        EXPECT_LT(Vector2::Distance(at[frame - 4], half),
                  0.05f * Vector2::Distance(from, half) + 1e-3f)
            << "halfway to point " << k;
    }
    // One frame's rest after the 63rd point, then the second lap over the same points.
    EXPECT_TRUE(near(at[378], points[62]));
    for (int k = 0; k < 63; ++k)
        EXPECT_TRUE(
            near(at[static_cast<size_t>(379 + 6 * (k + 1) - 1)], points[static_cast<size_t>(k)]))
            << "second lap, point " << k;
    EXPECT_NEAR(w->clock().time - start, (2 * 63 * 6 + 10) / 60.0, 1e-9);
}

TEST_F(DragToMoveTest, StopHidesTheHintAndThePlayAfterCentresOnTheHandWhereItStopped) {
    hint->Play();
    w.Step(6 * 20 + 3); // halfway between points 19 and 20
    hint->Stop();
    EXPECT_FALSE(hint->object().activeSelf());
    // The move already begun runs to its end; no further point follows.
    w.Step(3);
    const std::vector<Vector2> first = BernoulliLemniscate::GeneratePoint({40, 300, 0}, 150);
    EXPECT_LT(Vector2::Distance(hand->anchoredPosition, first[20]), 1e-3f);
    w.Step(60);
    EXPECT_LT(Vector2::Distance(hand->anchoredPosition, first[20]), 1e-3f);

    const Vector2 rest = hand->anchoredPosition;
    hint->Play();
    const std::vector<Vector2> second =
        BernoulliLemniscate::GeneratePoint({rest.x, rest.y, 0}, 150);
    w.Step(6);
    EXPECT_LT(Vector2::Distance(hand->anchoredPosition, second[0]), 1e-3f);
}

} // namespace
