/*
 * Checks the text and time helpers of Extensions with tables of inputs and exact expected strings:
 * choosing a word form for a number, formatting a time span, capitalising words, removing a
 * substring and counting seconds. The helpers are called directly with no world set up, and the
 * tests share no state.
 */
#include "kit/Extensions.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;

TEST(ExtensionsText, DeclOfNumPicksTheWordForm) {
    struct Case {
        int number;
        const char* form;
    };
    // The last two digits decide before the last one: 11, 12, 14 and 111 take the third form
    // although 1, 2 and 4 alone would not. 21 and 1021 end in 1 but not in 11, so they take the
    // first.
    const Case cases[] = {{1, "one"},    {21, "one"},    {101, "one"}, {2, "few"},   {3, "few"},
                          {4, "few"},    {22, "few"},    {104, "few"}, {0, "many"},  {5, "many"},
                          {11, "many"},  {12, "many"},   {14, "many"}, {19, "many"}, {25, "many"},
                          {111, "many"}, {1000, "many"}, {1021, "one"}};
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::DeclOfNum(c.number, "one", "few", "many"),
                  std::to_string(c.number) + " " + c.form)
            << c.number;
}

TEST(ExtensionsText, DeclOfNumFillsTheFormat) {
    // In the format {0} is the number and {1} the chosen word. They may repeat and come in either
    // order, and an unknown placeholder such as {2} stays as written.
    EXPECT_EQ(Extensions::DeclOfNum(3, "coin", "coins", "coins", "+{0}: {1}!"), "+3: coins!");
    EXPECT_EQ(Extensions::DeclOfNum(7, "a", "b", "c", "{1}-{1} {0}{2}"), "c-c 7{2}");
    EXPECT_EQ(Extensions::DeclOfNum(-21, "one", "few", "many"), "-21 one")
        << "a negative number takes its magnitude's form instead of reading past the table";
}

TEST(ExtensionsText, FormatedDateTime) {
    struct Case {
        nanoseconds span;
        const char* spliter;
        const char* expected;
    };
    // The largest non-zero unit leads without padding, but minutes are shown even when zero.
    // Minutes and seconds get two digits after a larger unit, while hours after days do not: one
    // day is 1:0:00:00. Fractions are cut, so 59 minutes 59.999 seconds stays 59:59.
    const Case cases[] = {
        {days(1) + hours(2) + minutes(3) + seconds(4), ":", "1:2:03:04"},
        {hours(2) + minutes(5) + seconds(9), ":", "2:05:09"},
        {seconds(65), ":", "1:05"},
        {seconds(0), ":", "0:00"},
        {minutes(59) + seconds(59) + milliseconds(999), ":", "59:59"},
        {hours(1), ":", "1:00:00"},
        {days(12) + hours(23) + minutes(59) + seconds(7), ":", "12:23:59:07"},
        {days(1), ":", "1:0:00:00"},
        {minutes(3) + seconds(7), " - ", "3 - 07"},
        {hours(4) + seconds(1), "", "40001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::FormatedDateTime(c.span, c.spliter), c.expected) << c.expected;
    EXPECT_EQ(Extensions::FormatedDateTime(seconds(65)), "1:05") << "default spliter";
}

TEST(ExtensionsText, UppercaseWords) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only a plain space starts a new word; a tab, a hyphen and a no-break space do not. Letters
    // after the first keep their case, and a letter without a single-character capital, such as ß,
    // stays. Malformed UTF-8 bytes pass through unchanged. The last literal is split because a hex
    // escape would otherwise take the following a as another digit.
    const Case cases[] = {
        {"hello world", "Hello World"},
        {"", ""},
        {"a", "A"},
        {" lead  double", " Lead  Double"},
        {"tab\tafter", "Tab\tafter"},
        {"hyphen-ated word", "Hyphen-ated Word"},
        {"Already Up", "Already Up"},
        {"x 1st 2nd", "X 1st 2nd"},
        {"mIxed cAse", "MIxed CAse"},
        {"élan vital", "Élan Vital"},
        {"über öl", "Über Öl"},
        {"ÿes ĳssel ŀa", "Ÿes Ĳssel Ŀa"},
        {"ıstanbul ſtraße", "Istanbul Straße"},
        {"ßtart", "ßtart"},
        {"ελληνικά γράμματα ς", "Ελληνικά Γράμματα Σ"},
        {"привет мир", "Привет Мир"},
        {"ёлка її ґанок", "Ёлка Її Ґанок"},
        {"Élan Über Ёлка", "Élan Über Ёлка"},
        {"é\té-é", "É\té-é"},
        {"a\u00a0b", "A\u00a0b"},
        {"😀 ok", "😀 Ok"},
        {"\xff abc", "\xff Abc"},
        {"x \xc3", "X \xc3"},
        {"\xc3 \xa9"
         "a",
         "\xc3 \xa9"
         "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions::UppercaseWords(c.in), c.out) << '"' << c.in << '"';
}

TEST(ExtensionsText, RemoveTakesOutOnlyTheFirstOccurrence) {
    // Only the leftmost match goes: the second level_ survives, leaving level_1.
    EXPECT_EQ(Extensions::Remove("level_level_1", "level_"), "level_1");
    EXPECT_EQ(Extensions::Remove("abc", "x"), "abc");
    EXPECT_EQ(Extensions::Remove("abc", ""), "abc");
    EXPECT_EQ(Extensions::Remove("abc", "abc"), "");
    EXPECT_EQ(Extensions::Remove("ab", "abc"), "ab");
}

TEST(ExtensionsText, InSecondsTruncatesToWholeSeconds) {
    system_clock::time_point origin{};
    EXPECT_EQ(Extensions::InSeconds(origin), 0);
    EXPECT_EQ(Extensions::InSeconds(origin + seconds(90) + milliseconds(999)), 90);
    // A hundred years of 365 days is 3,153,600,000 seconds, above the signed 32-bit limit of
    // 2,147,483,647.
    EXPECT_EQ(Extensions::InSeconds(origin + hours(24 * 365 * 100)), 100LL * 365 * 24 * 3600)
        << "64-bit: past the 32-bit second range";
    // Rounding down would turn -1.5 seconds into -2.
    EXPECT_EQ(Extensions::InSeconds(origin - milliseconds(1500)), -1) << "toward zero";
}

} // namespace
