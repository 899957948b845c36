/*
 * Pins down the conventions of the math types by comparing their results with hand-worked values,
 * and with each other where two routes must agree. Rotations are mostly judged by what they do to
 * vectors, through near and sameRotation, because a quaternion and its negation turn vectors
 * alike. The expected values fix the handedness: a positive yaw takes forward to right, and a
 * positive pitch takes forward to down. Many tests walk a local table of cases and stream the
 * inputs into the failure message. They also settle what degenerate input gives, such as zero
 * vectors, zero quaternions, parallel axes and NaN.
 */
#include "platform/core/Color.h"
#include "platform/core/GlmConvert.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

::testing::AssertionResult near(Vector3 a, Vector3 b, float tol = 1e-5f) {
    // The tolerance is a straight-line distance, not a per-component one. A NaN component makes
    // the comparison false, so a broken result fails here instead of slipping through.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation, judged by where it sends two independent directions.
::testing::AssertionResult sameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    // Forward alone would miss a roll about the forward axis, so up is checked too. The first
    // mismatch is returned as it is, which keeps its printed vectors in the failure message.
    auto f = near(a * Vector3::forward(), b * Vector3::forward(), tol);
    if (!f) return f;
    return near(a * Vector3::up(), b * Vector3::up(), tol);
}

// Used ahead of the direction checks, where a division by a near-zero length would show up as NaN
// or infinity.
bool finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

TEST(Quaternion, EulerAxesAndZxyOrder) {
    // The single-axis rows fix the sign of each angle. The rows with two angles fix the order,
    // because swapping the two turns would send the input somewhere else.
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // x before y: forward pitches down, then the yaw leaves down alone (y first would give
        // right).
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        // z before x: right rolls to up, then pitches to forward (x first would give up).
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        // z before y: right rolls to up, which the yaw keeps (y first would give back).
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(near(Quaternion::Euler(c.euler) * c.in, c.out))
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
    // The rightmost factor acts first, so this rolls by 50, then pitches by 30, then yaws by 40.
    // Euler takes the same angles in x, y, z order, as (30, 40, 50).
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(sameRotation(Quaternion::Euler(30, 40, 50), composed));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles come back in the range from 0 up to 360, so the expected triple can differ from the
    // input by whole turns: -30 reads as 330, and -200 as 160.
    struct Case {
        Vector3 in, expected;
    } exact[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
        {{-30, 45, 170}, {330, 45, 170}}, {{45, -200, 300}, {45, 160, 300}},
        {{89, 10, 20}, {89, 10, 20}},     {{-89.9f, 350, 5}, {270.1f, 350, 5}},
    };
    for (const auto& c : exact) {
        // Here near compares angle triples, so its tolerance is in degrees. It works only because
        // no expected angle sits at the 0/360 seam, apart from the all-zero row.
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(near(e, c.expected, 2e-3f)) << c.in.x << " " << c.in.y << " " << c.in.z;
    }
    // Straight up and down: yaw and roll share an axis, so roll is folded into yaw.
    for (Vector3 in : {Vector3(90, 30, 0), Vector3(90, 30, 40), Vector3(-90, 45, 20)}) {
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        // Only the sign of the input pitch matters here: straight down reads as 90, and straight
        // up (-90) as 270.
        EXPECT_NEAR(e.x, in.x > 0 ? 90.0f : 270.0f, 1e-3f);
        EXPECT_EQ(e.z, 0.0f);
        // The angles differ from the input but the rotation may not. With pitch 90 the roll counts
        // against the yaw, so (90, 30, 40) amounts to yaw 30 - 40 = -10, read as 350. With pitch
        // -90 they add, so (-90, 45, 20) amounts to yaw 65.
        EXPECT_TRUE(sameRotation(Quaternion::Euler(e), q)) << in.x << " " << in.y << " " << in.z;
    }
    // A sweep over all three angles, including pitches past the vertical.
    for (float x = -180; x <= 180; x += 22.5f) {
        for (float y = -170; y <= 360; y += 53) {
            for (float z = -180; z <= 180; z += 71) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    EXPECT_LT(e[i], 360.0f);
                }
                // Pitch must stay within a quarter turn of level. A pitch of 135 is therefore read
                // back as 45, with yaw and roll each turned by 180, which is the same rotation.
                EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
                EXPECT_TRUE(sameRotation(Quaternion::Euler(e), q)) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(Quaternion, LookRotation) {
    // Neither vector has to be of unit length, and up need not be perpendicular to forward. The
    // last row has both: forward (0, 0, 5) with up (0, 3, 0.5) must give a new up of (0, 1, 0).
    struct Case {
        Vector3 forward, up;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},    {{1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},   {{1, 2, 3}, {0, 1, 0}},   {{-1, -1, -1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}},    {{0, 0, -1}, {0, -1, 0}}, {{0.3f, -0.9f, 0.1f}, {0, 0, 1}},
        {{0, 0, 5}, {0, 3, 0.5f}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.normalized();
        Vector3 up = q * Vector3::up();
        // The result must be a unit quaternion even when the inputs are not, since code that
        // rotates with it may rely on that.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * Vector3::forward(), f));
        // The new up is the requested up with its forward part removed.
        EXPECT_TRUE(near(up, Vector3::ProjectOnPlane(c.up, f).normalized()));
        // Right is up cross forward, in that order. With forward and up already checked, this
        // shows that the three axes form a proper rotation and not a mirror image.
        EXPECT_TRUE(near(q * Vector3::right(), Vector3::Cross(up, f)));
    }
    EXPECT_TRUE(
        sameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    // A zero forward names no direction, so the answer is no rotation at all.
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));

    // Up parallel to forward (or missing) still gives a clean rotation looking the right way.
    for (Vector3 f : {Vector3::up(), Vector3::down(), Vector3(0, 7, 0)}) {
        for (Vector3 up : {Vector3::up(), Vector3::zero()}) {
            Quaternion q = Quaternion::LookRotation(f, up);
            // Stops the test at the first NaN, since the direction check after it would say
            // nothing useful.
            ASSERT_TRUE(finite(q));
            EXPECT_TRUE(near(q * Vector3::forward(), f.normalized()));
        }
    }
    // Looking straight down leaves the roll open, and this settles it: the result is a plain pitch
    // of 90, under which the old up points forward.
    EXPECT_TRUE(
        sameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
}

TEST(Quaternion, SlerpAndLerp) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    // The same rotation as b with each sign flipped, so its dot product with a is negative.
    // Blending straight towards it would go the long way round: the halfway point would be a turn
    // of -135 degrees instead of 45.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(
        sameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(
        sameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    // The clamped form holds t within 0 and 1, so 2 gives b and -1 gives a. The unclamped form
    // carries on past b, to 2 * 90 = 180 degrees.
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(sameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f),
                             Quaternion::AngleAxis(180, Vector3::up())));
    EXPECT_TRUE(
        sameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    // A normalized straight blend agrees with Slerp at the halfway point by symmetry, which is why
    // t = 0.5 is compared here.
    EXPECT_TRUE(
        sameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(
        sameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(sameRotation(Quaternion::Lerp(a, b, 3.0f), b));
    // Away from the ends a straight blend is shorter than 1: here its squared length would be
    // about 0.88. Lerp has to scale it back to unit length.
    Quaternion l = Quaternion::Lerp(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);

    // 10 and 350 degrees are 20 apart the short way; the midpoint is no turn, not half a turn.
    Quaternion p = Quaternion::AngleAxis(10, Vector3::up());
    Quaternion q = Quaternion::AngleAxis(350, Vector3::up());
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(p, q, 0.5f), Quaternion::identity()));
    EXPECT_TRUE(sameRotation(Quaternion::Lerp(p, q, 0.5f), Quaternion::identity()));
    // Nearly equal rotations take the lerp path without dividing by ~0.
    Quaternion tiny = Quaternion::AngleAxis(0.001f, Vector3::right());
    EXPECT_TRUE(finite(Quaternion::Slerp(a, tiny, 0.5f)));

    // The third argument is a step in degrees. A step of 30 covers a third of the way, and a step
    // of 200 stops at b instead of passing it.
    EXPECT_TRUE(sameRotation(Quaternion::RotateTowards(a, b, 30),
                             Quaternion::AngleAxis(30, Vector3::up())));
    EXPECT_TRUE(sameRotation(Quaternion::RotateTowards(a, b, 200), b));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // The angle comes back between 0 and 180, with the axis flipped where needed: -60 about
    // forward is 60 about back, and 270 about up is 90 about down. With no turn the axis is
    // undefined, so x is reported. A zero axis gives no turn.
    struct Case {
        float angle;
        Vector3 axis;
        float outAngle;
        Vector3 outAxis;
    } cases[] = {
        {30, {0, 1, 0}, 30, {0, 1, 0}},   {120, {1, 1, 0}, 120, Vector3(1, 1, 0).normalized()},
        {-60, {0, 0, 1}, 60, {0, 0, -1}}, {270, {0, 1, 0}, 90, {0, -1, 0}},
        {0, {0, 1, 0}, 0, {1, 0, 0}},     {45, {0, 0, 0}, 0, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // No row expects -1, so an angle that is never written fails the check.
        float angle = -1;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.outAngle, 1e-3f) << c.angle;
        EXPECT_TRUE(near(axis, c.outAxis)) << c.angle;
    }
    EXPECT_TRUE(
        sameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, FromToRotation) {
    // Lengths do not matter, only directions. The opposite pairs are the hard rows: their cross
    // product is zero, so it offers no axis and some perpendicular one has to be found.
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{0, 1, 0}, {1, 2, 3}},  {{1, 0, 0}, {-1, 0, 0}},
        {{0, 0, 1}, {0, 0, -3}}, {{0, 1, 0}, {0, -1, 0}}, {{2, 2, 2}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        // Also holds for opposite vectors, where the choice of axis is free but the end direction
        // is not.
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized()));
        // The shortest turn: its angle is the angle between the directions.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to),
                    1e-3f);
    }
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_TRUE(sameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()),
                             Quaternion::identity()));
}

TEST(Quaternion, InverseAngleAndEquality) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(sameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    // Doubling the components keeps the rotation but makes the squared length 4. Inverse must
    // still undo it, so it cannot count on unit input.
    Quaternion doubled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    EXPECT_TRUE(sameRotation(Quaternion::Inverse(doubled) * doubled, Quaternion::identity()));

    // The angle between rotations is the shorter way round, so 270 is reported as 90.
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(270, Vector3::up())), 90,
        1e-3f);
    // For such a small turn the dot product is about 1 - 4e-9, which a float rounds to 1. An
    // arccosine of it would give 0, so the angle has to be found more precisely.
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up())),
        0.01f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(25, Vector3::right()) * q), 25, 1e-3f);

    // Equality is about the rotation, so a fully negated quaternion counts as equal. It must still
    // tell one degree apart, where the dot product is about 0.99996.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(Quaternion::Euler(0, 0, 0) != Quaternion::Euler(0, 1, 0));
    // There is no length to divide by, so the fallback is identity instead of NaN.
    EXPECT_TRUE(
        sameRotation(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity()));
}

TEST(Matrix4x4, TrsMatchesScaleRotateTranslate) {
    Vector3 pos(1, 2, 3), scale(2, 3, 4);
    Quaternion rot = Quaternion::Euler(10, 20, 30);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    Vector3 p(0.5f, -1, 2);
    // Scale acts first, then rotation, then translation. The scale is uneven on purpose: with
    // equal factors, scaling and rotating in the wrong order would give the same point.
    Vector3 expected = pos + rot * Vector3::Scale(scale, p);
    EXPECT_TRUE(near(m.MultiplyPoint3x4(p), expected, 1e-4f));
    EXPECT_TRUE(near(m.MultiplyPoint(p), expected, 1e-4f));
    // A vector is a direction, so the translation of (1, 2, 3) must not appear in it.
    EXPECT_TRUE(near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-4f));
    EXPECT_TRUE(near(m.GetPosition(), pos));
    EXPECT_TRUE(near(m.inverse().MultiplyPoint3x4(expected), p, 1e-4f));

    Matrix4x4 n = Matrix4x4::TRS(Vector3(-4, 0, 1), Quaternion::Euler(0, 90, 0), Vector3::one());
    // In a product the right-hand matrix acts first, just as with quaternions.
    EXPECT_TRUE(
        near((n * m).MultiplyPoint3x4(p), n.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), 1e-4f));
    EXPECT_TRUE(near(Matrix4x4::identity().MultiplyPoint(p), p));

    // MultiplyPoint divides by w; MultiplyPoint3x4 ignores the bottom row.
    Matrix4x4 w2;
    // The rest of the default matrix has to be identity for the results below. The changed corner
    // makes w = 2, so the dividing version turns (2, 4, 6) into (1, 2, 3).
    w2.m[3][3] = 2.0f;
    EXPECT_TRUE(near(w2.MultiplyPoint(Vector3(2, 4, 6)), Vector3(1, 2, 3)));
    EXPECT_TRUE(near(w2.MultiplyPoint3x4(Vector3(2, 4, 6)), Vector3(2, 4, 6)));
}

TEST(GlmConvert, QuaternionKeepsComponentOrder) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    glm::quat g = toGlm(q);
    Vector3 v(0.3f, -1, 2);
    // Lets glm do the turning. Two conversions that swap components the same way would cancel out
    // in a round trip, but not here.
    EXPECT_TRUE(near(fromGlm(g * toGlm(v)), q * v));
    Quaternion back = fromGlm(g);
    // Exact equality is fair because converting should copy the components without arithmetic.
    EXPECT_EQ(back.x, q.x);
    EXPECT_EQ(back.w, q.w);
    EXPECT_EQ(fromGlm(toGlm(Vector2(1, 2))), Vector2(1, 2));
}

TEST(Mathf, AnglesAndWrapping) {
    struct Case {
        float a, b, expected;
    };
    // The difference is the signed shortest turn: 10 to 350 is 340, taken as -20. Exactly half a
    // turn comes out as +180, also when the target is 540.
    for (auto c : {Case{10, 30, 20}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                   Case{0, 540, 180}, Case{-720, 90, 90}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
    }
    // The result stays at or above 0 and below the length. So -0.5 wraps up to 1.5, and 4 with
    // length 2 gives 0, not 2.
    for (auto c : {Case{5.5f, 2, 1.5f}, Case{-0.5f, 2, 1.5f}, Case{4, 2, 0}, Case{-4, 2, 0}}) {
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f) << c.a;
    }
    // Goes up and back down with a period of twice the length. With length 2, an input of 3 is one
    // past the top and gives 1, and -1 is the same as 3.
    for (auto c :
         {Case{0.5f, 2, 0.5f}, Case{3, 2, 1}, Case{4, 2, 0}, Case{5, 2, 1}, Case{-1, 2, 1}}) {
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
    }
    // The result is not wrapped: 350 plus half of the 20-degree gap is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // A step larger than the gap returns the target as it was given, 10, and not the equivalent
    // 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10, 1e-4f);
}

TEST(Mathf, InterpolationAndSteps) {
    struct Case {
        float a, b, v, expected;
    };
    // Ranges may run backwards: (2.5 - 10) / (0 - 10) = 0.75. Results are clamped to 0 and 1, and
    // an empty range gives 0 instead of dividing by zero.
    for (auto c : {Case{0, 10, 5, 0.5f}, Case{10, 0, 2.5f, 0.75f}, Case{0, 10, 20, 1},
                   Case{0, 10, -5, 0}, Case{3, 3, 3, 0}}) {
        EXPECT_NEAR(Mathf::InverseLerp(c.a, c.b, c.v), c.expected, 1e-6f);
    }
    // The step is a distance, so it also works downwards, and the target is not passed. A negative
    // step moves away from the target: from 0 it goes to -3.
    for (auto c :
         {Case{0, 10, 3, 3}, Case{0, 10, 20, 10}, Case{10, 0, 3, 7}, Case{0, 10, -3, -3}}) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.v), c.expected);
    }
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
    // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    // Zero counts as positive, so multiplying by the sign never wipes out a value.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-2), -1);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7.5f, -1.0f, 5.0f), -1.0f);
}

TEST(Mathf, ApproximatelyAndRounding) {
    // The tolerance grows with the size of the numbers: 0.5 is nothing next to a million, while
    // 0.0001 matters next to 1. Near zero a tiny absolute margin takes over, wide enough for 1e-38
    // but not for 1e-30.
    struct Case {
        float a, b;
        bool expected;
    } cases[] = {
        {1, 1 + 1e-7f, true},    {1, 1.0001f, false}, {0, 0, true},
        {0, 1e-30f, false},      {0, 1e-38f, true},   {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2, false}, {-1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;

    // Exact halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    // Casting an out-of-range float to int is undefined in C++, so such values stop at the int
    // limits and NaN becomes 0.
    EXPECT_EQ(Mathf::CeilToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(NAN), 0);
}

TEST(Mathf, SmoothDamp) {
    // The velocity is carried from call to call: SmoothDamp reads and updates it. Each new motion
    // needs its own start value.
    float current = 0, velocity = 0;
    float peak = 0;
    // 180 frames of 1/60 are 3 seconds, ten times the smoothing time, which is long enough to
    // settle.
    for (int i = 0; i < 180; ++i) {
        current = Mathf::SmoothDamp(current, 10, velocity, 0.3f, 1.0f / 60.0f);
        peak = Mathf::Max(peak, current);
    }
    EXPECT_NEAR(current, 10, 0.01f);
    // The approach must not overshoot, not even for one frame in between.
    EXPECT_LE(peak, 10.0f);
    EXPECT_NEAR(velocity, 0, 0.1f);

    // The speed limit holds: one second at speed 2 covers at most 2 units.
    current = 0;
    // Left over from the first run, the velocity would give this one a head start.
    velocity = 0;
    for (int i = 0; i < 60; ++i)
        current = Mathf::SmoothDamp(current, 100, velocity, 0.3f, 1.0f / 60.0f, 2.0f);
    EXPECT_LE(current, 2.0f + 1e-3f);
    // The limit must slow the motion, not stall it, hence a lower bound as well.
    EXPECT_GT(current, 1.0f);

    // A zero-length frame moves nothing and keeps the velocity usable.
    velocity = 3;
    // A velocity worked out as distance over time would be 0 / 0 here, and the NaN would spoil the
    // later frames.
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(Vector3, CrossAnglesAndProjection) {
    // Swapping the operands flips the result, so these lines fix which order gives which axis.
    // LookRotation depends on up cross forward being right.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());

    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180, 1e-4f);
    // The cosine of this angle differs from 1 by about 5e-9, less than a float can show, so an
    // arccosine would report 0.
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)), 1e-4f * Mathf::Rad2Deg,
                1e-6f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);

    // The sign is taken as seen along the given axis: forward to right is positive about up, like
    // a positive yaw, and turning the axis over flips it.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90,
                1e-4f);

    Vector3 v(1, 2, 3);
    EXPECT_TRUE(near(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(1, 0, 3)));
    // The normal need not be of unit length. The dot product 4 over the squared length 4 removes
    // exactly (0, 2, 0). Without that division far too much would be taken away.
    EXPECT_TRUE(near(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(1, 0, 3)));
    EXPECT_TRUE(near(Vector3::Project(v, Vector3(0, 0, 5)), Vector3(0, 0, 3)));
    // Nothing can be projected onto a zero vector, so the result is zero instead of NaN.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
}

TEST(Vector3, LengthsAndSteps) {
    // Below a small length a vector has no usable direction and normalizes to zero, so callers
    // must not expect a unit vector every time.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(near(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f)));
    EXPECT_TRUE(near(Vector3::ClampMagnitude(Vector3(0, 3, 4), 1), Vector3(0, 0.6f, 0.8f)));
    // Only longer vectors are shortened: length 5 is already under 10, so nothing changes.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10), Vector3(0, 3, 4));
    EXPECT_TRUE(
        near(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 4), Vector3(0, 0, 4)));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 40), Vector3(0, 0, 10));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2), Vector3::one());
    EXPECT_EQ(Vector3(Vector2(1, 2), 3).xy(), Vector2(1, 2));
    Vector3 v(4, 5, 6);
    EXPECT_EQ(v[2], 6);
    // Indices are checked at both ends, so 3 on a Vector3 and -1 on a Vector2 throw instead of
    // reading a neighbour.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
}

TEST(Vector2, AnglesAndSteps) {
    // Counter-clockwise is positive in 2D, with x to the right and y up.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2(1, 1)), 45, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    // The way is 5 long, so a step of 1 covers a fifth of it: (3, 4) / 5.
    EXPECT_TRUE(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 1) == Vector2(0.6f, 0.8f));
    EXPECT_EQ(2.0f * Vector2(1, 2) - Vector2(1, 1), Vector2(1, 3));
}

TEST(Color, FromHex) {
    // Accepted are a hash and exactly six or eight hex digits in either case. Without the last
    // pair alpha is 1. Spaces, short forms and extra digits are refused, and the result is then a
    // default Color.
    struct Case {
        std::string text;
        bool ok;
        Color expected;
    } cases[] = {
        {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
        {"#ff800080", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#000000", true, Color::black()},
        {"#FFF", false, Color()},
        {"FF8000", false, Color()},
        {"#GG0000", false, Color()},
        {"", false, Color()},
        {"#FF80001", false, Color()},
        {"#FF8000 ", false, Color()},
        {"#FF80 00", false, Color()},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a flag that is never written fails in
        // both directions.
        bool ok = !c.ok;
        Color col = Color::FromHex(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(col, c.expected) << c.text;
    }
    // The flag may be left out. A bad text then shows only as the default color.
    EXPECT_EQ(Color::FromHex("#zz"), Color());
}

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    // Alpha is blended like the other channels.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), 0.5f),
              Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Alpha takes part and is not clamped on the way: 1 + 1 - 1 = 1. Capping the sum at 1 would
    // leave 0.
    EXPECT_EQ(Color::red() + Color::blue() - Color::magenta(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::yellow().WithAlpha(0.25f), Color(1, 1, 0, 0.25f));
    EXPECT_EQ(Color::grey(), Color::gray());
}
