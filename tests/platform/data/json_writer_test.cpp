// The writer: nesting and member order, escapes, and numbers that read back
// as the very doubles written.
#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

TEST(JsonWriter, NestsObjectsAndArraysInTheOrderWritten) {
    JsonWriter w;
    // The top-level object is open from the start, so a keyed write needs no BeginObject before
    // it.
    w.Write("z", 1);
    w.BeginArray("list");
    w.BeginObject();
    w.Write("won", true);
    w.BeginArray("empty");
    // End closes the innermost open level: this one closes "empty", and the next closes the object
    // around it.
    w.End();
    w.End();
    w.BeginArray();
    w.Add(1);
    w.BeginArray();
    w.Add("deep");
    w.End();
    w.End();
    w.Add(false);
    w.BeginObject();
    w.End();
    w.End();
    w.BeginObject("a");
    w.Write("b", "text");
    w.End();
    w.End(); // nothing is open: the top level stays
    // This is -(2^53 + 1), which a double cannot hold, so the digits come out right only if the
    // value stays an integer all the way.
    w.Write("last", int64_t{-9007199254740993});
    EXPECT_EQ(w.Text(), R"({"z":1,"list":[{"won":true,"empty":[]},[1,["deep"]],false,{}],)"
                        R"("a":{"b":"text"},"last":-9007199254740993})");
    EXPECT_EQ(JsonWriter().Text(), "{}");
    EXPECT_EQ(JsonWriter().Text(2), "{}");

    // Two spaces are added per level, while an empty array stays on one line as [].
    JsonWriter indented;
    indented.BeginArray("levels");
    indented.BeginObject();
    indented.Write("level", 1);
    indented.Write("seconds", 1.5);
    indented.End();
    indented.End();
    indented.BeginArray("none");
    indented.End();
    EXPECT_EQ(indented.Text(2), "{\n  \"levels\": [\n    {\n      \"level\": 1,\n"
                                "      \"seconds\": 1.5\n    }\n  ],\n  \"none\": []\n}");
}

TEST(JsonWriter, EscapesWhatJsonStringsCannotHoldAsItIs) {
    // The text is a std::string because one case has a zero byte in the middle. It is built with
    // an explicit length of 9, as a plain C string would end after "nul".
    const struct {
        std::string text;
        const char* quoted;
    } cases[] = {
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash/", R"("back\\slash/")"},
        {"line\nfeed\ttab\r", R"("line\nfeed\ttab\r")"},
        {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
        {"é ✓", "\"é ✓\""},                             // UTF-8 is kept as it is
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""}, // not UTF-8: a replacement character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonQuoted(c.text), c.quoted);
        JsonWriter w;
        // The same text serves as key and value, since both must be escaped alike. The first case
        // makes the key empty.
        w.Write(c.text, c.text);
        EXPECT_EQ(w.Text(), std::string("{") + c.quoted + ":" + c.quoted + "}");
        JsonDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Parse(w.Text(), error)) << error;
        // The invalid byte was replaced when written, so the original cannot come back. The output
        // must still parse.
        if (c.text.find('\xff') == std::string::npos) {
            EXPECT_EQ(doc.root().KeyAt(0), c.text);
            EXPECT_EQ(doc.root().ValueAt(0).String(), c.text);
        }
    }
}

TEST(JsonWriter, DoublesReadBackBitForBit) {
    const double third = 1.0 / 3;
    // This sum is not the double nearest to 0.3, so it needs 17 digits to read back as itself.
    const double sum = 0.1 + 0.2;
    // The listed texts use no more digits than reading back needs, and a whole value keeps its
    // ".0". The sign of -0.0 must be kept too.
    const struct {
        double value;
        const char* text; // nullptr: any text that reads back
    } cases[] = {
        {0.1, "0.1"},
        {37.3, "37.3"},
        {1.0, "1.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {1e-7, "1e-07"},
        {1e21, "1e+21"},
        {sum, "0.30000000000000004"},
        {third, "0.3333333333333333"},
        {1.0 / 60, "0.016666666666666666"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {9007199254740993.0, nullptr},
        {123456.789e200, nullptr},
        {std::nextafter(1.0, 2.0), "1.0000000000000002"},
    };
    JsonWriter w;
    w.BeginArray("all");
    // Each value is checked alone for its exact text where one is given, and also joins one array
    // that is parsed back below. For 9007199254740993.0 the literal itself already rounds to
    // 9007199254740992, and that stored double is what has to return.
    for (const auto& c : cases) {
        JsonWriter one;
        one.Write("v", c.value);
        if (c.text) EXPECT_EQ(one.Text(), std::string("{\"v\":") + c.text + "}");
        w.Add(c.value);
    }
    w.End();
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(w.Text(), error)) << error;
    const JsonView all = doc.root().Find("all");
    // Equal sizes make the index into cases valid in the loop below.
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        double back = 1;
        ASSERT_TRUE(all[i].ToDouble(back)) << i;
        // Bit for bit, so that -0.0 and 0.0 differ (the browser build's library has no bit_cast).
        uint64_t got = 0, want = 0;
        std::memcpy(&got, &back, sizeof got);
        std::memcpy(&want, &cases[i].value, sizeof want);
        // Comparing with == would let -0.0 pass for 0.0; the bit patterns differ in the sign.
        EXPECT_EQ(got, want) << cases[i].value << " came back as " << back;
    }
}

TEST(JsonWriter, WholeNumbersKeepEveryDigitAndNonFiniteDoublesAreNull) {
    JsonWriter w;
    // The limits catch a detour through double, which would round the largest int64 up to
    // 9223372036854775808.
    w.Write("intMin", std::numeric_limits<int>::min());
    w.Write("int64Max", std::numeric_limits<int64_t>::max());
    w.Write("int64Min", std::numeric_limits<int64_t>::min());
    // JSON has no number for NaN or infinity, so null takes their place both under a key and as an
    // array element.
    w.Write("nan", std::nan(""));
    w.Write("inf", std::numeric_limits<double>::infinity());
    w.BeginArray("more");
    w.Add(-std::numeric_limits<double>::infinity());
    // The shift is done on an int64_t, because bit 62 does not fit a 32-bit int.
    w.Add(int64_t{1} << 62);
    w.End();
    EXPECT_EQ(w.Text(), R"({"intMin":-2147483648,"int64Max":9223372036854775807,)"
                        R"("int64Min":-9223372036854775808,"nan":null,"inf":null,)"
                        R"("more":[null,4611686018427387904]})");
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(w.Text(), error)) << error;
    EXPECT_TRUE(doc.root().Find("nan").isNull());
    EXPECT_TRUE(doc.root().Find("more")[0].isNull());
}

#if GTEST_HAS_DEATH_TEST
// A keyed write in an array or an element in an object stops a debug build
// and is left out of a release build's text, with what it opened.
TEST(JsonWriterDeathTest, ACallInTheWrongPlaceIsCaught) {
    // In a debug build the block runs in a child process that must die with this message. With
    // NDEBUG it runs in place, and then the expectation inside it counts.
    EXPECT_DEBUG_DEATH(
        {
            JsonWriter w;
            w.Add(1);
            EXPECT_EQ(w.Text(), "{}");
        },
        "element written inside an object");
    EXPECT_DEBUG_DEATH(
        {
            JsonWriter w;
            w.BeginArray("list");
            w.Write("key", 1);
            w.BeginObject("inner"); // dropped, but its End is still its own
            w.Write("x", 2);
            w.End();
            w.Add(3);
            EXPECT_EQ(w.Text(), R"({"list":[3]})");
        },
        "keyed write inside an array");
}
#endif

} // namespace
