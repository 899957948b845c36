// Numbers read from and written as text: the answers std::from_chars and
// std::to_chars give where the standard library has them for floating point.
#include "platform/core/ParseNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The value counts only where ok is true. For a refused text the tests expect the caller's old
// value.
struct Case {
    const char* text;
    bool ok;
    double value;
};

// Accepts a leading minus, a missing digit group on one side of the point, and exponents. Refuses
// a plus sign, spaces, hex, trailing characters, a bare exponent, and numbers too large for a
// double.
const Case kCases[] = {
    {"0", true, 0},     {"12", true, 12},    {"-3.5", true, -3.5},      {".25", true, 0.25},
    {"2.", true, 2},    {"1e3", true, 1000}, {"-1.5E-2", true, -0.015}, {"", false, 0},
    {"-", false, 0},    {"+1", false, 0},    {" 1", false, 0},          {"1 ", false, 0},
    {"--1", false, 0},  {"-+1", false, 0},   {"0x10", false, 0},        {"-0X1p3", false, 0},
    {"1.5f", false, 0}, {"1,5", false, 0},   {"e5", false, 0},          {"1e999", false, 0},
};

TEST(ParseNumber, ReadsWholeDecimalNumbersOnly) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // No row has the value 7, so a write on failure cannot go unnoticed.
        double d = 7;
        EXPECT_EQ(ParseNumber(c.text, d), c.ok);
        EXPECT_DOUBLE_EQ(d, c.ok ? c.value : 7); // a refused text leaves the value alone
        float f = 7;
        EXPECT_EQ(ParseNumber(c.text, f), c.ok);
        EXPECT_FLOAT_EQ(f, c.ok ? static_cast<float>(c.value) : 7.0f);
    }
}

TEST(ParseNumber, RangeDependsOnTheType) {
    float f = 0;
    // The largest float is about 3.4e38. The text is refused, not turned into infinity, although
    // the same text is fine for a double.
    EXPECT_FALSE(ParseNumber("1e300", f));
    double d = 0;
    ASSERT_TRUE(ParseNumber("1e300", d));
    EXPECT_DOUBLE_EQ(d, 1e300);
}

TEST(ParseNumber, InfinityAndNotANumberAreNumbers) {
    double d = 0;
    ASSERT_TRUE(ParseNumber("-inf", d));
    EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(ParseNumber("nan", d));
    // NaN differs from itself, so a plain equality check would fail here.
    EXPECT_TRUE(std::isnan(d));
}

TEST(ParseNumber, RoundsToTheNearestValueAsTheCompilerDoes) {
    struct Exact {
        const char* text;
        double value;
    };
    // The integer is 2^53 + 1, which lies halfway between two doubles and must go to the even one,
    // 9007199254740992. The e-308 value is the smallest normal double.
    for (const Exact& e :
         {Exact{"0.1", 0.1}, Exact{"3.14159265358979323846", 3.14159265358979323846},
          Exact{"2.2250738585072014e-308", 2.2250738585072014e-308},
          Exact{"9007199254740993", 9007199254740993.0}, Exact{"123456.789e-3", 123456.789e-3}}) {
        SCOPED_TRACE(e.text);
        double d = 0;
        ASSERT_TRUE(ParseNumber(e.text, d));
        EXPECT_EQ(d, e.value); // every bit
        float f = 0;
        // The limit is the smallest normal float, about 1.2e-38. Only the e-308 row falls below
        // it, and it is refused instead of becoming 0.
        if (std::fabs(e.value) < std::numeric_limits<float>::min()) {
            EXPECT_FALSE(ParseNumber(e.text, f)); // too small for a float
        } else {
            ASSERT_TRUE(ParseNumber(e.text, f));
            EXPECT_EQ(f, static_cast<float>(e.value));
        }
    }
}

TEST(FormatNumber, WritesTheShortestTextThatReadsBack) {
    struct Written {
        float value;
        const char* text;
    };
    // Digits stop as soon as the text names this float and no other, so a third needs eight. Plain
    // notation wins a tie in length (0.001 against 1e-03), and the exponent form wins when
    // shorter. 123456789 is not a float, so its nearest one, 123456792, is written.
    for (const Written& w :
         {Written{0, "0"}, Written{-0.0f, "-0"}, Written{50, "50"}, Written{12.5f, "12.5"},
          Written{0.1f * 100, "10"}, Written{100, "100"}, Written{-0.25f, "-0.25"},
          Written{1e10f, "1e+10"}, Written{123456789.0f, "123456792"}, Written{1.5e-7f, "1.5e-07"},
          Written{0.001f, "0.001"}, Written{0.1f, "0.1"}, Written{1.0f / 3, "0.33333334"},
          Written{3.4028235e38f, "3.4028235e+38"}, Written{9.223372e18f, "9.223372e+18"},
          Written{16777216.0f, "16777216"},
          Written{std::numeric_limits<float>::infinity(), "inf"}}) {
        EXPECT_EQ(FormatNumber(w.value), w.text) << w.text;
    }
}

#if defined(__cpp_lib_to_chars)
// Where the standard library writes floats, both agree on any float at all.
TEST(FormatNumber, AgreesWithToChars) {
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = static_cast<uint32_t>(random());
        float value;
        // Filling the bits directly reaches sizes from the tiniest to the largest, infinities
        // included, which picking from a numeric range would rarely do.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) continue;
        char buffer[64];
        // The buffer gets no terminating zero, so the text is taken up to the returned end.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        ASSERT_EQ(ec, std::errc());
        ASSERT_EQ(FormatNumber(value), std::string(buffer, end)) << "bits " << bits;
    }
}
#endif

} // namespace
