/*
 * Checks the aiming preview: markers and a line along the arrow's ballistic path, a circle where
 * it meets the ground, and a glow on the gates it crosses. Each test builds a Preview, calls
 * ShowTrajectory with an origin and a velocity, and reads the result at once without stepping.
 * Points lie 0.05 s apart, so a point's index times 0.05 is its flight time, and the expected
 * numbers follow from that. The line holds one position fewer than the index of the point that
 * ends the path.
 */
#include "archery/ArcheryWorld.h"
#include "archery/TrajectoryRenderer.h"

#include <gtest/gtest.h>

namespace {

// The preview at the origin with the game's marker template and masks, and
// whatever else the test puts in the level.
struct Preview {
    ArcheryWorld a;
    TrajectoryRenderer* tr = nullptr;
    SceneObject* aim = nullptr;

    // `objects` is spliced in ahead of the circle and the preview, so each object in it must end
    // with a comma.
    explicit Preview(const std::string& objects = "") {
        Scene* s = a.w.LoadJson(R"({"objects": [)" + objects + R"(
            {"id": "aim", "name": "Aim", "behaviours": [{"type": "MeshRenderer", "mesh": "Torus"}]},
            {"name": "Preview", "behaviours": [
                {"type": "TrajectoryRenderer", "sphere": "templates/archery/trajectory_marker.json",
                 "aimCircle": {"ref": "aim"}, "multipliersLayerMask": 1024,
                 "platformsLayerMask": 16640},
                {"type": "LineRenderer"}]}]})");
        a.scene = s;
        // A failed load leaves `tr` and `aim` null, which is why tests check `tr` before using it.
        if (!s) return;
        // One frame runs before the lookups, so the preview has finished its own start when a test
        // first calls it.
        a.w.Step();
        tr = a.Root("Preview")->GetBehaviour<TrajectoryRenderer>();
        aim = a.Root("Aim");
    }
    int lineCount() const { return tr->lr->positionCount(); }
    bool Visible(int i) const { return tr->spheres[i]->activeSelf(); }
};

// Position under constant gravity. From (0, 1, 0) at 10 along z, t = 1 gives y = 1 - 4.905 =
// -3.905 and z = 10, the values expected at marker 20.
Vector3 Ballistic(Vector3 p0, Vector3 v, float t) {
    return p0 + v * t + 0.5f * Vector3(0, -9.81f, 0) * t * t;
}

// The box is 1 high and centred half a unit lower, so its upper face lies exactly at `top`.
std::string Ground(float top) {
    return R"({"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, )" +
           std::to_string(top - 0.5f) +
           R"(, 0], "behaviours": [{"type": "BoxCollider", "size": [200, 1, 400]}]},)";
}

std::string GateJson(const std::string& id, Vector3 p) {
    return R"({"id": ")" + id + R"(", "name": ")" + id +
           R"(", "template": "templates/archery/multiplier_gate.json", "position": [)" +
           std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]},";
}

} // namespace

TEST(Trajectory, MarkersStayHiddenUntilThePathIsShown) {
    Preview p;
    ASSERT_NE(p.tr, nullptr);
    ASSERT_EQ(p.tr->spheres.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(p.Visible(i)) << "shown at rest, at the bow: " << i;
    p.tr->ShowTrajectory({0, 1, 0}, {0, 0, 10});
    EXPECT_TRUE(p.Visible(5));
}

TEST(Trajectory, MarkersFollowTheBallisticPathAndStopBelowTwenty) {
    Preview p;
    ASSERT_NE(p.tr, nullptr);
    ASSERT_EQ(p.tr->spheres.size(), 200u);
    const Vector3 origin(0, 1, 0), speed(0, 0, 10);
    p.tr->ShowTrajectory(origin, speed);

    Vector3 at20 = p.tr->spheres[20]->position();
    EXPECT_NEAR(at20.x, 0, 1e-4f);
    EXPECT_NEAR(at20.y, -3.905f, 1e-3f);
    EXPECT_NEAR(at20.z, 10, 1e-4f);
    // y = 1 - 4.905 t² first drops below -20 at t = 2.1 s, point 42.
    for (int i = 5; i < 42; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p.Visible(i));
        EXPECT_LT(
            Vector3::Distance(p.tr->spheres[i]->position(), Ballistic(origin, speed, i * 0.05f)),
            1e-3f);
    }
    for (int i = 0; i <= 4; ++i) {
        EXPECT_FALSE(p.Visible(i)) << i;
        // Markers 0 to 3 are not even moved from their resting place; marker 4 is only required to
        // be hidden.
        if (i < 4) EXPECT_EQ(p.tr->spheres[i]->localPosition(), Vector3::zero()) << "at rest";
    }
    for (int i = 42; i < 200; ++i)
        EXPECT_FALSE(p.Visible(i)) << "beyond the last point, hidden: " << i;
    // Point 42 ends the path, so the line holds points 0 to 40 and its last position is at 40 x
    // 0.05 = 2.0 s.
    EXPECT_EQ(p.lineCount(), 41);
    EXPECT_TRUE(p.tr->lr->enabled());
    EXPECT_FALSE(p.aim->activeSelf()) << "no ground met";
    EXPECT_LT(Vector3::Distance(p.tr->lr->GetPosition(40), Ballistic(origin, speed, 2.0f)), 1e-3f);
}

TEST(Trajectory, AFirstPointBelowTwentyEndsThePathAtOnce) {
    Preview p;
    // y(0.20) = -19.996, y(0.25) = -20.31: point 5 is the first below.
    p.tr->ShowTrajectory({0, -19, 0}, {0, -4, 0});
    // One less than the ending point 5. No marker shows, since the first that could is marker 5,
    // and that one lies below the limit.
    EXPECT_EQ(p.lineCount(), 4);
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(p.Visible(i)) << i;
}

TEST(Trajectory, TheGroundAtSegmentThirtyPlacesTheAimCircleAndEndsThePath) {
    // y(1.45) = -0.313 and y(1.5) = -1.036 on either side of a ground at -0.5;
    // a gate beyond the ground would glow if a later segment were tested.
    Preview p(Ground(-0.5f) + GateJson("late", {0, -5.9f, 18}));
    ASSERT_NE(p.tr, nullptr);
    SceneObject* lateNeon = p.a.Root("late")->Find("Circle/Neon");
    // Lit by hand first, so finding it dark afterwards shows that the call cleared the old glow
    // and did not light it again.
    lateNeon->SetActive(true);
    p.tr->ShowTrajectory({0, 10, 0}, {0, 0, 10});
    EXPECT_EQ(p.lineCount(), 29);
    ASSERT_TRUE(p.aim->activeSelf());
    // Repeats the cast along the segment between markers 29 and 30, so the circle is compared with
    // the physics hit itself and not with a rounded constant.
    Vector3 from = p.tr->spheres[29]->position(), to = p.tr->spheres[30]->position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, (to - from).normalized(), hit, Vector3::Distance(from, to)));
    EXPECT_EQ(p.aim->position(), hit.point + Vector3(0, 0.1f, 0)) << "0.1 above the hit";
    EXPECT_NEAR(hit.point.y, -0.5f, 0.05f);
    EXPECT_GT(hit.point.z, 14.5f);
    EXPECT_LT(hit.point.z, 15.0f);
    // The marker at the end of the crossing segment stays visible although it lies below the
    // ground, unlike a point that falls under -20.
    EXPECT_TRUE(p.Visible(30));
    EXPECT_FALSE(p.Visible(31));
    EXPECT_FALSE(lateNeon->activeSelf()) << "no segment past the ground is tested";
}

TEST(Trajectory, GatesOnThePathGlowAndGrowTheAimCircle) {
    // y = 5 + 3t - 4.905t², z = 20t: the path crosses z = 10 at y 5.27 and z = 20 at y 3.1.
    Preview p(Ground(0) + GateJson("g1", {0, 5.27f, 10}) + GateJson("g2", {0, 3.1f, 20}) +
              GateJson("g3", {20, 4, 15}));
    ASSERT_NE(p.tr, nullptr);
    auto neon = [&](int i) {
        return p.a.Root("g" + std::to_string(i + 1))->Find("Circle/Neon")->activeSelf();
    };
    // Starts from a known scale, since each call moves the circle half of the remaining way: 1 to
    // 2, then 2.5, then 2.75.
    p.a.Root("Aim")->SetLocalScale(Vector3::one());
    const float expected[] = {2, 2.5f, 2.75f};
    for (float scale : expected) {
        p.tr->ShowTrajectory({0, 5, 0}, {0, 3, 20});
        EXPECT_TRUE(neon(0));
        EXPECT_TRUE(neon(1));
        EXPECT_FALSE(neon(2)) << "off the path";
        EXPECT_NEAR(p.aim->localScale().x, scale, 1e-4f) << "halfway toward 3 per call";
        EXPECT_NEAR(p.aim->localScale().y, scale, 1e-4f);
    }
    EXPECT_TRUE(p.aim->activeSelf());

    // At z 10 the path is at x 6 and at z 20 at x 12, well away from the gates at x 0; at z 15 it
    // is at x 9, short of the third gate at x 20.
    p.tr->ShowTrajectory({0, 5, 0}, {12, 3, 20}); // aimed off to the right, clear of them all
    EXPECT_FALSE(neon(0));
    EXPECT_FALSE(neon(1));
    EXPECT_FALSE(neon(2));
    // From the 2.75 left by the last call: (2.75 + 1) / 2 = 1.875.
    EXPECT_NEAR(p.aim->localScale().x, 1.875f, 1e-4f) << "halfway back toward 1";
}

// Points 3 units apart: both gates lie within the segment from z 9 to z 12.
TEST(Trajectory, TwoGatesInOneSegmentBothGlowAndAGateLeavingPlayIsDimmed) {
    Preview p(Ground(0) + GateJson("g1", {0, 5, 9.8f}) + GateJson("g2", {0, 5, 11.2f}));
    ASSERT_NE(p.tr, nullptr);
    auto neon = [&](const char* gate) { return p.a.Root(gate)->Find("Circle/Neon")->activeSelf(); };
    p.a.Root("Aim")->SetLocalScale(Vector3::one());
    p.tr->ShowTrajectory({0, 5, 0}, {0, 0, 60});
    EXPECT_TRUE(neon("g1"));
    EXPECT_TRUE(neon("g2"));
    // Two gates still make one step of growth per call. A step for each gate would give 2.5.
    EXPECT_NEAR(p.aim->localScale().x, 2, 1e-4f) << "halfway toward 3: two gate volumes";

    p.a.Root("g1")->SetActive(false); // its cluster is cleared
    p.tr->ShowTrajectory({0, 5, 0}, {0, 0, 60});
    // activeSelf reads the glow's own switch, not that of its parent, so false means the preview
    // turned it off and not merely that the gate is inactive.
    EXPECT_FALSE(neon("g1")) << "out of play, no longer on the path";
    EXPECT_TRUE(neon("g2"));
}

TEST(Trajectory, AnObstacleOnThePathHidesTheAimCircleAndThePathGoesOn) {
    Preview p(Ground(0) + R"(
        {"name": "Wall", "tag": "Obstacle", "layer": "Obstacle", "position": [0, 3, 6],
         "behaviours": [{"type": "BoxCollider", "size": [10, 6, 1]}]},)");
    // The wall spans z 5.5 to 6.5 and y 0 to 6, and the path meets it at about y 2.
    p.aim->SetActive(true);
    p.tr->ShowTrajectory({0, 2, 0}, {0, 2, 15});
    EXPECT_TRUE(p.aim->activeSelf()) << "shown again where the path meets the ground beyond";
    Vector3 circle = p.aim->position();
    EXPECT_GT(circle.z, 6) << "the path runs on through the wall";
    EXPECT_NEAR(circle.y, 0.1f, 0.05f) << "within the ray cast's margin";

    // The same shot with no ground, so nothing after the wall can show the circle again.
    Preview q(R"(
        {"name": "Wall", "tag": "Obstacle", "layer": "Obstacle", "position": [0, 3, 6],
         "behaviours": [{"type": "BoxCollider", "size": [10, 6, 1]}]},)");
    // Switched on first, so that the check below proves the wall hid it.
    q.aim->SetActive(true);
    q.tr->ShowTrajectory({0, 2, 0}, {0, 2, 15});
    EXPECT_FALSE(q.aim->activeSelf()) << "hidden by the wall, no ground after it";
    EXPECT_EQ(q.lineCount(), 46) << "y = 2 + 2t - 4.905t² drops below -20 at point 47";
}

TEST(Trajectory, HidingRightAfterShowingLeavesNothingVisible) {
    Preview p(Ground(0));
    p.tr->ShowTrajectory({0, 2, 0}, {0, 4, 12});
    ASSERT_TRUE(p.aim->activeSelf());
    ASSERT_TRUE(p.tr->lr->enabled());
    // No frame runs between showing and hiding, so the call itself must clear the circle, the line
    // and every marker without waiting for a later update.
    p.tr->HideTrajectory();
    EXPECT_FALSE(p.aim->activeSelf());
    EXPECT_FALSE(p.tr->lr->enabled());
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(p.Visible(i)) << i;
}
