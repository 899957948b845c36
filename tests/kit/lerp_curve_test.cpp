/*
 * Checks the curves that shape interpolations: the two built-in ones, hand-keyed ones, the default
 * inside Settings and one loaded from scene JSON. A curve is a list of keys with time, value,
 * incoming and outgoing slope, and Evaluate blends between neighbouring keys.
 */
#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace CoroutineTemplate;

TEST(LerpCurveTest, BuiltInCurvesAreExactAndNewOnEveryRead) {
    Curve linear = LinearCurve();
    Curve ease = EaseInOutCurve();
    for (int i = 0; i <= 60; ++i) {
        float k = i / 60.0f;
        EXPECT_FLOAT_EQ(linear.Evaluate(k), k);
        // With flat slopes at both ends the Hermite segment reduces to 3k² - 2k³, for example 0.5
        // at k = 0.5.
        EXPECT_NEAR(ease.Evaluate(k), 3 * k * k - 2 * k * k * k, 1e-6) << k;
    }
    EXPECT_EQ(linear.Evaluate(1), 1.0f);
    EXPECT_EQ(ease.Evaluate(1), 1.0f);
    // Clearing this copy must not reach the curve that a later LinearCurve call returns.
    linear.keys.clear();
    EXPECT_EQ(LinearCurve().keys.size(), 2u);
}

TEST(LerpCurveTest, KeyedCurvesAreHermiteSegmentsHeldAtTheEnds) {
    // Up with slope 0 to a peak at 1, then down along a straight chord.
    Curve c{{{0, 0, 0, 0}, {1, 2, 0, -2}, {2, 0, -2, 0}}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);
    // A quarter into a rise of 2 with flat ends: 2 * (0.1875 - 0.03125) = 0.3125.
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 2 * (3 * 0.0625f - 2 * 0.015625f));
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.75f), 0.5f);
    // Outside the keys the nearest end value is held; the slopes are not extended.
    EXPECT_EQ(c.Evaluate(-3), 0.0f);
    EXPECT_EQ(c.Evaluate(5), 0.0f);
    // A tangent steeper than the chord overshoots, which interpolations keep.
    Curve overshoot{{{0, 0, 4, 4}, {1, 1, 0, 0}}};
    // The start slope of 4 adds 0.384 to the 0.648 of the plain rise, so the value at 0.6 is about
    // 1.03. Clamping to the key values would lose this.
    EXPECT_GT(overshoot.Evaluate(0.6f), 1.0f);
    EXPECT_EQ(Curve{}.Evaluate(0.5f), 0.0f);
}

TEST(LerpCurveTest, SettingsWithoutACurveUseTheLinearOne) {
    Settings defaults;
    // The arguments are, in order, the call before the delay, the delay, ping-pong, repeat and the
    // interval, as the checks below read them back.
    Settings noCurve(true, 1.0f, true, true, 0.5f);
    Settings eased(false, 0, false, false, 0, EaseInOutCurve());
    EXPECT_EQ(defaults.curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(noCurve.curve.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(eased.curve.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f);
    EXPECT_TRUE(noCurve.invokeOnceBeforeDelay);
    EXPECT_EQ(noCurve.delay, 1.0f);
    EXPECT_TRUE(noCurve.pingPong);
    EXPECT_TRUE(noCurve.repeat);
    EXPECT_EQ(noCurve.interval, 0.5f);
}

struct CurveHolder : Behaviour {
    Curve curve;
    // The name given to the visitor is the JSON key under which the loader finds the curve.
    void fields(FieldVisitor& v) override { v("curve", curve); }
};

TEST(LerpCurveTest, ACurveIsADesignerSetField) {
    TestWorld w;
    // The type name must be registered before LoadJson meets it in the scene text.
    BehaviourTypes::Register<CurveHolder>("CurveHolder");
    Scene* scene = w.LoadJson(R"({"objects": [{"name": "a", "behaviours": [
        {"type": "CurveHolder", "curve": {"keys": [
            {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
            {"time": 2, "value": 4, "inTangent": 0, "outTangent": 0}]}}]}]})");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 1);
    CurveHolder* holder = scene->GetRootObjects()[0]->GetBehaviour<CurveHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->curve.keys.size(), 2u);
    // Time 1 is half way between the keys at 0 and 2, so the value is half of 4.
    EXPECT_FLOAT_EQ(holder->curve.Evaluate(1), 2.0f);
}

} // namespace
