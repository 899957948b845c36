// The simulation's maths functions: as close as the system's, right at the
// edges, and the same bits on every build (this suite also runs in the
// browser build, under node).
#include "platform/core/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Fn = float (*)(float);

// One function to sweep: the float version under test, the system's double version to judge it by,
// and the range of inputs. The type Fn picks the float overload where PortableMath also has a
// double one.
struct Unary {
    const char* name;
    Fn portable;
    double (*reference)(double);
    float from, to; // the inputs swept
};

// The ranges stay where a result can be judged in float steps: tan stops short of its pole at
// about 1.5708, exp(80) is below the largest float, asin and acos keep to their domain, and log
// starts above 0.
const Unary kUnary[] = {
    {"sin", PortableMath::Sin, [](double x) { return std::sin(x); }, -1000, 1000},
    {"cos", PortableMath::Cos, [](double x) { return std::cos(x); }, -1000, 1000},
    {"tan", PortableMath::Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
    {"atan", PortableMath::Atan, [](double x) { return std::atan(x); }, -1e4f, 1e4f},
    {"asin", PortableMath::Asin, [](double x) { return std::asin(x); }, -1, 1},
    {"acos", PortableMath::Acos, [](double x) { return std::acos(x); }, -1, 1},
    {"exp", PortableMath::Exp, [](double x) { return std::exp(x); }, -80, 80},
    {"log", PortableMath::Log, [](double x) { return std::log(x); }, 1e-6f, 1e6f},
};

// Maps a float's bits to integers in the same order as the floats, so neighbouring floats differ
// by 1. Negative floats have bits that grow with magnitude, so they are mirrored: -0.0 becomes 0,
// like +0.0, and the next float below becomes -1.
int32_t Ordered(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? std::numeric_limits<int32_t>::min() - i : i;
}

// Units in the last place between two floats.
int64_t Ulps(float a, float b) {
    // Widened before subtracting, because two floats of opposite sign can lie further apart than
    // an int32_t can hold.
    return std::llabs(int64_t(Ordered(a)) - int64_t(Ordered(b)));
}

TEST(PortableMath, FloatResultsAreWithinOneUnitOfTheTrueValue) {
    for (const Unary& f : kUnary) {
        int64_t worst = 0;
        float at = 0;
        // Includes both ends of the range, 20001 inputs in all; for sin that is a step of 0.1.
        // Only the worst input is reported.
        for (int i = 0; i <= 20000; ++i) {
            const float x = f.from + (f.to - f.from) * float(i) / 20000;
            // The system's double result, rounded to float, is the true value's float.
            const float want = float(f.reference(double(x)));
            const int64_t ulps = Ulps(f.portable(x), want);
            if (ulps > worst) {
                worst = ulps;
                at = x;
            }
        }
        EXPECT_LE(worst, 1) << f.name << "(" << at << ")";
    }
    for (float x : {0.5f, 2.0f, 10.0f})
        for (float y : {-3.5f, -1.0f, 0.25f, 2.0f, 7.5f})
            EXPECT_LE(Ulps(PortableMath::Pow(x, y), float(std::pow(double(x), double(y)))), 1)
                << x << "^" << y;
    EXPECT_LE(Ulps(PortableMath::Atan2(-3.0f, -4.0f), float(std::atan2(-3.0, -4.0))), 1);
    EXPECT_DOUBLE_EQ(PortableMath::Hypot(3.0, 4.0), 5.0);
}

TEST(PortableMath, EdgesAsTheStandardFunctionsHaveThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const double pi = 3.141592653589793;
    const struct {
        double got, want;
    } cases[] = {
        {PortableMath::Sin(0.0), 0.0},           {PortableMath::Cos(0.0), 1.0},
        {PortableMath::Exp(0.0), 1.0},           {PortableMath::Log(1.0), 0.0},
        {PortableMath::Log(0.0), -inf},          {PortableMath::Exp(1000.0), inf},
        {PortableMath::Exp(-1000.0), 0.0},       {PortableMath::Atan(inf), pi / 2},
        {PortableMath::Atan2(0.0, -1.0), pi},    {PortableMath::Atan2(-0.0, -1.0), -pi},
        {PortableMath::Atan2(1.0, 0.0), pi / 2}, {PortableMath::Atan2(-inf, inf), -pi / 4},
        {PortableMath::Pow(2.0, 0.0), 1.0},      {PortableMath::Pow(-2.0, 3.0), -8.0},
        {PortableMath::Pow(3.0, -2.0), 1.0 / 9}, {PortableMath::Pow(0.0, -1.0), inf},
        {PortableMath::Pow(0.5, inf), 0.0},      {PortableMath::Hypot(-inf, 1.0), inf},
    };
    // Infinities need equality, since inf - inf is NaN and no tolerance would accept it. The
    // tolerance is relative, so an expected 0 has to be met exactly, while pi may be off by about
    // 1.3e-15.
    for (size_t i = 0; i < std::size(cases); ++i)
        if (std::isinf(cases[i].want))
            EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
        else
            EXPECT_NEAR(cases[i].got, cases[i].want, 4e-16 * std::fabs(cases[i].want))
                << "case " << i;
    for (double nan : {PortableMath::Sin(inf), PortableMath::Log(-1.0), PortableMath::Asin(1.5),
                       PortableMath::Pow(-2.0, 0.5), PortableMath::Acos(std::nan(""))})
        EXPECT_TRUE(std::isnan(nan));
    // Needs signbit because -0.0 == 0.0 is true.
    EXPECT_TRUE(std::signbit(PortableMath::Atan2(-0.0, 1.0)));
}

// One checksum of the bits of many results: the native builds and the
// browser build must print the same.
TEST(PortableMath, EveryBuildGivesTheSameBits) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Folds in the whole 64-bit pattern, so a difference in the last bit of one result changes the
    // checksum. The order counts too: moving, adding or removing a call below gives another value.
    auto mix = [&](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    };
    for (int i = 0; i < 4000; ++i) {
        const double x = (i - 2000) * 0.0137;
        mix(PortableMath::Sin(x));
        mix(PortableMath::Cos(x));
        mix(PortableMath::Tan(x));
        mix(PortableMath::Atan(x));
        mix(PortableMath::Atan2(x, 1.5 - x));
        // x runs from -27.4 to about 27.39, so x / 30 stays within 0.92 of zero, inside the domain
        // of asin and acos.
        mix(PortableMath::Asin(x / 30));
        mix(PortableMath::Acos(x / 30));
        mix(PortableMath::Exp(x / 2));
        // x is 0 at i = 2000; the offset keeps log finite there, and the 0.5 below keeps the base
        // of Pow positive.
        mix(PortableMath::Log(std::fabs(x) + 1e-3));
        mix(PortableMath::Pow(std::fabs(x) + 0.5, x / 9));
        mix(PortableMath::Hypot(x, 2 - x));
    }
    EXPECT_EQ(h, 0xcb8319978c4b4c9full) << std::hex << h;
}

} // namespace
