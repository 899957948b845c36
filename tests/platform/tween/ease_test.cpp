/*
 * Checks the easing curves against formulas kept in this test, then their end points and the names
 * they are registered under. A table pairs a curve and a time with the expected value, and one
 * loop compares it with the library's result. The other two tests go through the enum's registered
 * values, so a curve added there is checked at its ends without a new table row.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) return 7.5625f * (t - 1.5f / 2.75f) * (t - 1.5f / 2.75f) + 0.75f;
    if (t < 2.5f / 2.75f) return 7.5625f * (t - 2.25f / 2.75f) * (t - 2.25f / 2.75f) + 0.9375f;
    return 7.5625f * (t - 2.625f / 2.75f) * (t - 2.625f / 2.75f) + 0.984375f;
}

// With this value InBack(0.5) is 0.25 * (2.70158 * 0.5 - 1.70158), about -0.088, so the curve dips
// below its start.
const float kBack = 1.70158f;

// The textbook curves, written out independently of the library.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1 - std::cos(0.5f * kPi / 2)},
    {Ease::OutSine, 0.3f, std::sin(0.3f * kPi / 2)},
    {Ease::InOutSine, 0.25f, -(std::cos(kPi * 0.25f) - 1) / 2},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 4 * 0.25f * 0.25f * 0.25f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 1 - 8 * 0.25f * 0.25f * 0.25f * 0.25f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 16 * std::pow(0.25f, 5.0f)},
    {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
    {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
    {Ease::InOutExpo, 0.25f, std::pow(2.0f, -5.0f) / 2},
    {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75f)) / 2},
    {Ease::InBack, 0.5f, 0.25f * ((kBack + 1) * 0.5f - kBack)},
    {Ease::OutBack, 0.5f, 1 + (kBack + 1) * -0.125f + kBack * 0.25f},
    {Ease::InOutBack, 0.25f, (0.5f * 0.5f * ((kBack * 1.525f + 1) * 0.5f - kBack * 1.525f)) / 2},
    {Ease::InElastic, 0.5f, -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 2 * kPi / 0.3f)},
    {Ease::OutElastic, 0.5f,
     std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * kPi / 0.3f) + 1},
    {Ease::InOutElastic, 0.25f,
     -0.5f * std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.1125f) * 2 * kPi / 0.45f)},
    {Ease::OutBounce, 0.2f, OutBounce(0.2f)},
    {Ease::OutBounce, 0.5f, OutBounce(0.5f)},
    {Ease::OutBounce, 0.95f, OutBounce(0.95f)},
    {Ease::InBounce, 0.3f, 1 - OutBounce(0.7f)},
    {Ease::InOutBounce, 0.25f, (1 - OutBounce(0.5f)) / 2},
    {Ease::InOutBounce, 0.75f, (1 + OutBounce(0.5f)) / 2},
};

TEST(EaseTest, CurvesMatchTheirFormulas) {
    for (const EaseCase& c : kCases) {
        // The name makes a failure readable, and a null here means the curve is missing from the
        // enum's registration.
        const std::string* name = EnumInfoOf<Ease>::Get().NameOf(static_cast<int>(c.ease));
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << *name << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (auto& [name, value] : EnumInfoOf<Ease>::Get().values) {
        Ease e = static_cast<Ease>(value);
        // The comparison is exact on purpose. A plain formula such as 2^(10(t-1)) gives about
        // 0.001 at t = 0, which would make an animation jump on its first frame.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << name;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << name;
        // A time past the end must hold the end value, not follow the curve further.
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f) << name;
    }
}

TEST(EaseTest, NamesCoverEveryCurveForDesignerFields) {
    const EnumInfo& info = EnumInfoOf<Ease>::Get();
    // Linear plus ten families with an in, an out and an in-out form: 1 + 10 * 3 = 31.
    EXPECT_EQ(info.values.size(), 31u);
    int v = -1;
    ASSERT_TRUE(info.ValueOf("InOutSine", v));
    EXPECT_EQ(static_cast<Ease>(v), Ease::InOutSine);
    ASSERT_TRUE(info.ValueOf("OutElastic", v));
    EXPECT_EQ(static_cast<Ease>(v), Ease::OutElastic);
    ASSERT_TRUE(info.ValueOf("InOutBounce", v));
    EXPECT_EQ(static_cast<Ease>(v), Ease::InOutBounce);
    // Tests that set no ease count on this default for their expected numbers.
    EXPECT_EQ(TweenSettings::defaultEase, Ease::OutQuad);
}

} // namespace
