/*
 * Checks the routines that move, scale, rotate and recolour a target, as opposed to the bare
 * timing of an interpolation. Each test sets a start state, calls a routine owned by the host
 * behaviour, steps the world at 1/60 s per frame and reads the target back. Zero-time calls finish
 * inside the call and need no step. Much of this turns on when the start value is read and on
 * which axes a routine writes.
 */
#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using CoroutineTemplate::Axis;
using CoroutineTemplate::Settings;

struct Host : Behaviour {};

// The smallest graphic the recolouring routines accept.
struct TestGraphic {
    // Four different channel values make a swapped or lost channel visible.
    Color c = Color(0.2f, 0.4f, 0.6f, 0.8f);
    Color color() const { return c; }
    void SetColor(Color value) { c = value; }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class LerpTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A frame has already passed before the host exists, so routines do not start on the
        // world's very first frame.
        w.Step(1);
        host = w->CreateObject("host")->AddBehaviour<Host>();
        obj = &host->object();
    }
    TestWorld w{1, 1.0 / 60.0};
    Host* host = nullptr;
    SceneObject* obj = nullptr;
};

struct AxisCase {
    int axis;
    Vector3 expected; // from (1, 2, 3) towards (4, 5, 6)
};

TEST_F(LerpTargetsTest, AxisMasksOfMovesScalesAndRotations) {
    // Masks 0 to 2 select x, y and z, 3 to 5 the pairs xy, xz and yz, and 6 all three. Values
    // outside that range, here 9 and -1, select nothing, so the target stays at its start.
    const AxisCase cases[] = {
        {0, {4, 2, 3}}, {1, {1, 5, 3}}, {2, {1, 2, 6}}, {3, {4, 5, 3}},  {4, {4, 2, 6}},
        {5, {1, 5, 6}}, {6, {4, 5, 6}}, {9, {1, 2, 3}}, {-1, {1, 2, 3}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.axis);
        Axis axis = static_cast<Axis>(c.axis);
        // The start state is set again for each mask, since the previous one has already moved the
        // object.
        obj->SetPosition({1, 2, 3});
        obj->SetLocalScale({1, 2, 3});
        CoroutineTemplate::MoveTo(*host, Vector3(4, 5, 6), 0.0f, axis);
        CoroutineTemplate::ScaleTo(*host, Vector3(4, 5, 6), 0.0f, axis);
        EXPECT_EQ(obj->position(), c.expected);
        EXPECT_EQ(obj->localScale(), c.expected);

        obj->SetEulerAngles({10, 20, 30});
        CoroutineTemplate::RotateTo(*host, 0.0f, Vector3(40, 50, 60), axis);
        // The angles lie ten times as far apart as the positions, so the same table serves: for
        // mask 0, (10, 20, 30) + (3, 0, 0) * 10 = (40, 20, 30).
        Vector3 expectedAngles = Vector3(10, 20, 30) + (c.expected - Vector3(1, 2, 3)) * 10;
        ExpectNear(obj->eulerAngles(), expectedAngles);
    }
}

TEST_F(LerpTargetsTest, MoveOnOneAxisLetsAnotherRoutineMoveTheOthers) {
    obj->SetPosition({0, 0, 0});
    CoroutineTemplate::MoveTo(*host, Vector3(0, 2, 0), 1.0f, Axis::Y);
    CoroutineTemplate::MoveTo(*host, Vector3(3, 0, 0), 1.0f, Axis::X);
    w.Step(30);
    // Half a second is half of both paths. The tolerance covers one frame of the faster move, 3 /
    // 60 = 0.05.
    ExpectNear(obj->position(), {1.5f, 1, 0}, 0.06f);
    w.Step(40);
    // Exact equality holds here because the last step delivers the end value itself, and each
    // routine left the other's axis alone.
    EXPECT_EQ(obj->position(), Vector3(3, 2, 0));
}

TEST_F(LerpTargetsTest, RelativeMoveStartsWhereTheObjectStoodWhenCalled) {
    obj->SetPosition({1, 1, 1});
    auto settings = std::make_shared<Settings>(false, 1.0f);
    CoroutineTemplate::MoveTo(*host, 0.5f, 0, 1, 0, Axis::ALL, 0, {}, settings);
    // Moved during the one-second delay, the object is put back at (1, 1, 1) by the first step,
    // because the start was read at the call. The end is that start plus (0, 1, 0).
    obj->SetPosition({5, 5, 5});
    w.Step(60);
    EXPECT_EQ(obj->position(), Vector3(1, 1, 1)) << "the first step after the delay";
    w.Step(40);
    EXPECT_EQ(obj->position(), Vector3(1, 2, 1));
}

TEST_F(LerpTargetsTest, LocalSpaceMovesAndRotatesRelativeToTheParent) {
    SceneObject* parent = w->CreateObject("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    SceneObject* child = w->CreateObject("child");
    child->SetParent(parent, false);
    CoroutineTemplate::MoveTo(*host, *child, Vector3(0, 0, 2), 0.0f, Axis::ALL, 1);
    ExpectNear(child->localPosition(), {0, 0, 2});
    // The parent's 90 degree turn points the child's local z along world x, so 2 units of local z
    // become 10 + 2 = 12 in x.
    ExpectNear(child->position(), {12, 0, 0});
    CoroutineTemplate::Rotate(*host, 0.0f, *child, 0, 30, 0, Axis::ALL, 1);
    ExpectNear(child->localEulerAngles(), {0, 30, 0});
    ExpectNear(child->eulerAngles(), {0, 120, 0});
    // Without the space argument the turn is applied in world space: 120 + 10 = 130.
    CoroutineTemplate::Rotate(*host, 0.0f, *child, Vector3(0, 10, 0));
    ExpectNear(child->eulerAngles(), {0, 130, 0});
}

TEST_F(LerpTargetsTest, RotationsHoldUnselectedAnglesAtTheirStart) {
    obj->SetEulerAngles({0, 20, 0});
    CoroutineTemplate::RotateTo(*host, 1.0f, Vector3(40, 80, 0), Axis::X);
    w.Step(10);
    // Another writer changes y half way. Unlike a masked move, a rotation writes all three angles
    // on each step, so y returns to the 20 it had at the call.
    obj->SetEulerAngles({obj->eulerAngles().x, 70, 0});
    w.Step(60);
    ExpectNear(obj->eulerAngles(), {40, 20, 0});
}

TEST_F(LerpTargetsTest, EulerAnglesInterpolateAsPlainNumbers) {
    obj->SetEulerAngles({0, 350, 0});
    float startY = obj->eulerAngles().y;
    CoroutineTemplate::Rotate(*host, 1.0f, 0, 20 - startY, 0, Axis::Y);
    w.Step(30);
    // From 350 to 20 as plain numbers the middle is 185, while the short way across 0 would pass
    // through 5. The rotations are compared by angle, so an equivalent set of Euler angles also
    // passes.
    float halfWay = (startY + 20) / 2;
    EXPECT_NEAR(Quaternion::Angle(obj->rotation(), Quaternion::Euler(0, halfWay, 0)), 0, 1.0f);
    EXPECT_GT(std::abs(halfWay - 5), 90) << "the long way round, not across 0";
}

TEST_F(LerpTargetsTest, ScaleInChainForm) {
    obj->SetLocalScale({1, 1, 1});
    auto head = CoroutineTemplate::ScaleTo(*host, true, Vector3(0.8f, 0.8f, 0.8f), 0.25f);
    head->Then(CoroutineTemplate::ScaleTo(*host, false, Vector3(2, 2, 2), 0.25f));
    // A quarter of a second is 15 frames, so this stops on the first link's end value, before the
    // second link has written anything.
    w.Step(15);
    EXPECT_EQ(obj->localScale(), Vector3(0.8f, 0.8f, 0.8f));
    w.Step(1);
    EXPECT_EQ(obj->localScale(), Vector3(1, 1, 1))
        << "the second step starts from its call's scale";
    w.Step(30);
    EXPECT_EQ(obj->localScale(), Vector3(2, 2, 2));
}

TEST_F(LerpTargetsTest, ChangeAlphaKeepsTheColourOfTheCall) {
    TestGraphic g;
    CoroutineTemplate::ChangeAlpha(*host, 1.0f, g, 0.0f);
    // The first call happens inside the start with a progress of 0, so the alpha is still the
    // original 0.8.
    EXPECT_EQ(g.c.a, 0.8f);
    w.Step(30);
    EXPECT_NEAR(g.c.a, 0.4f, 1e-4);
    w.Step(40);
    EXPECT_EQ(g.c.r, 0.2f);
    EXPECT_EQ(g.c.g, 0.4f);
    EXPECT_EQ(g.c.b, 0.6f);
    EXPECT_EQ(g.c.a, 0.0f);
}

TEST_F(LerpTargetsTest, ChangeColorPingPongReturnsToTheStart) {
    TestGraphic g;
    Color start = g.c;
    // Ping-pong makes the 0.5 s run twice, 30 frames to red and 30 back, so the 70 steps below
    // cover the whole of it.
    auto settings = std::make_shared<Settings>(false, 0.0f, true);
    auto idle = CoroutineTemplate::ChangeColor(*host, false, 0.5f, g, Color::red(), {}, settings);
    // Passing false for the head argument returns an item that has not begun; the frames count
    // from Start.
    EXPECT_FALSE(idle->Coroutine().valid());
    idle->Start();
    w.Step(30);
    EXPECT_EQ(g.c.r, 1.0f);
    EXPECT_EQ(g.c.a, 1.0f);
    w.Step(40);
    EXPECT_EQ(g.c.r, start.r);
    EXPECT_EQ(g.c.g, start.g);
    EXPECT_EQ(g.c.a, start.a);
}

} // namespace
