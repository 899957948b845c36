/*
 * Pins down how ParseCommandLine() turns arguments into Options or into a one-line error. Tables
 * of cases drive most of it: good command lines carry a check of the resulting options, bad ones
 * the exact error text. Parse() supplies the program name that a real argv would have, and
 * Describe() labels a failing case with its arguments. The remaining tests cover the defaults, the
 * escaping of odd characters in errors, and the usage text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

ParseResult Parse(std::initializer_list<const char*> args) {
    // The program name fills argv[0], so the arguments under test start at index 1. The vector has
    // no null pointer after its last element, unlike the argv of main(), so the parser has to stop
    // at the count.
    std::vector<const char*> argv = {"volley"};
    argv.insert(argv.end(), args);
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Brackets keep the borders of arguments visible in a failure: a value with a leading space reads
// as volley [--frames] [ 5].
std::string Describe(std::initializer_list<const char*> args) {
    std::string text = "volley";
    for (const char* a : args)
        text += std::string(" [") + a + "]";
    return text;
}

TEST(CommandLine, NoSwitchesGiveTheDefaults) {
    ParseResult r = Parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    // The defaults of -1 for frames and level lie outside what the switches accept, 0 or more and
    // 1 or more, so a value of -1 can't come from the command line.
    EXPECT_EQ(r.options.frames, -1);
    EXPECT_DOUBLE_EQ(r.options.dt, 1.0 / 60);
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_EQ(r.options.level, -1);
    EXPECT_EQ(r.options.dataDir, "");
    EXPECT_EQ(r.options.inputFile, "");
    EXPECT_EQ(r.options.screenshotFile, "");
    EXPECT_EQ(r.options.scene, "");
    EXPECT_FALSE(r.options.help);
}

// The list doesn't own its strings' array. That array lives as long as the cases table initialised
// with it, so a case copied out of the table must not outlive it.
struct GoodCase {
    std::initializer_list<const char*> args;
    std::function<void(const Options&)> check;
};

TEST(CommandLine, GoodCommandLines) {
    // Limits and readings worth keeping: 2147483647 is the largest 32-bit int and
    // 18446744073709551615 the largest 64-bit unsigned value; 007 is decimal 7; a repeated switch
    // takes its last value, so 3 then 9 gives 9; and a lone dash is a value, not a switch.
    const GoodCase cases[] = {
        {{"--headless", "--frames", "5"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 5);
         }},
        {{"--frames=0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
        {{"--frames", "2147483647"}, [](const Options& o) { EXPECT_EQ(o.frames, 2147483647); }},
        {{"--frames", "007"}, [](const Options& o) { EXPECT_EQ(o.frames, 7); }},
        {{"--dt", "0.02"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.02); }},
        {{"--dt=1e-3"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.001); }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
        {{"--seed=0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--level", "1"}, [](const Options& o) { EXPECT_EQ(o.level, 1); }},
        {{"--level=12"}, [](const Options& o) { EXPECT_EQ(o.level, 12); }},
        {{"--data-dir", "/tmp/my data", "--input=in.txt", "--screenshot", "shot.png"},
         [](const Options& o) {
             // The space survives because each argument arrives whole; the parser must not split
             // it again. This case also mixes the two forms, value after a space and value after
             // an equals sign.
             EXPECT_EQ(o.dataDir, "/tmp/my data");
             EXPECT_EQ(o.inputFile, "in.txt");
             EXPECT_EQ(o.screenshotFile, "shot.png");
         }},
        // Everything after the first '=' is the value, so it may hold '=' or
        // start with dashes.
        {{"--scene=scenes/a=b.json"},
         [](const Options& o) { EXPECT_EQ(o.scene, "scenes/a=b.json"); }},
        {{"--input=--odd"}, [](const Options& o) { EXPECT_EQ(o.inputFile, "--odd"); }},
        {{"--input", "-"}, [](const Options& o) { EXPECT_EQ(o.inputFile, "-"); }},
        {{"--frames", "3", "--frames=9"}, [](const Options& o) { EXPECT_EQ(o.frames, 9); }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--uncapped"}, [](const Options& o) { EXPECT_TRUE(o.uncapped); }},
        {{"--headless"}, [](const Options& o) { EXPECT_FALSE(o.uncapped); }},
        {{"--window", "1080x2340", "--safe-area=132,102"},
         [](const Options& o) {
             // Width comes before height, and the top inset before the bottom one; four different
             // numbers make a swap show up.
             EXPECT_EQ(o.windowWidth, 1080);
             EXPECT_EQ(o.windowHeight, 2340);
             EXPECT_EQ(o.safeTop, 132);
             EXPECT_EQ(o.safeBottom, 102);
         }},
        {{"--safe-area", "0,0"}, [](const Options& o) { EXPECT_EQ(o.safeTop + o.safeBottom, 0); }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        ParseResult r = Parse(c.args);
        // An assertion, not an expectation: the options are checked just after a clean parse, and
        // the first case that fails to parse ends the whole test.
        ASSERT_EQ(r.error, "");
        c.check(r.options);
    }
}

struct BadCase {
    std::initializer_list<const char*> args;
    const char* error; // the whole expected line
};

TEST(CommandLine, BadCommandLinesNameTheSwitch) {
    // The rows fix which complaint wins. For --frames, abc is not a whole number, -1 is one but
    // too small, and 2147483648 is one past the limit, each with its own message. A following
    // argument with two dashes counts as a missing value, while -3 after --level is taken as the
    // value and fails on its range. Both inf and 1e999, which is too large for a double, get the
    // same answer as 0 for --dt.
    const BadCase cases[] = {
        {{"--fly"}, "volley: unknown switch --fly"},
        {{"--fly=3"}, "volley: unknown switch --fly"},
        {{"-h"}, "volley: unknown switch -h"},
        {{"--"}, "volley: unknown switch --"},
        {{"--Headless"}, "volley: unknown switch --Headless"},
        {{"level"}, "volley: unexpected argument \"level\""},
        {{"--headless=yes"}, "volley: --headless takes no value"},
        {{"--uncapped=1"}, "volley: --uncapped takes no value"},
        {{"--frames"}, "volley: --frames needs a value"},
        {{"--frames="}, "volley: --frames needs a value"},
        {{"--frames", "--headless"}, "volley: --frames needs a value"},
        {{"--frames", "abc"}, "volley: --frames needs a whole number, got \"abc\""},
        {{"--frames", "5x"}, "volley: --frames needs a whole number, got \"5x\""},
        {{"--frames", " 5"}, "volley: --frames needs a whole number, got \" 5\""},
        {{"--frames", "+5"}, "volley: --frames needs a whole number, got \"+5\""},
        {{"--frames", "2.5"}, "volley: --frames needs a whole number, got \"2.5\""},
        {{"--frames=-1"}, "volley: --frames needs a whole number of 0 or more, got \"-1\""},
        {{"--frames", "2147483648"},
         "volley: --frames needs a whole number of at most 2147483647, got \"2147483648\""},
        {{"--dt"}, "volley: --dt needs a value"},
        {{"--dt", "0"}, "volley: --dt needs a positive number of seconds, got \"0\""},
        {{"--dt=-0.1"}, "volley: --dt needs a positive number of seconds, got \"-0.1\""},
        {{"--dt", "inf"}, "volley: --dt needs a positive number of seconds, got \"inf\""},
        {{"--dt", "nan"}, "volley: --dt needs a positive number of seconds, got \"nan\""},
        {{"--dt", "1e999"}, "volley: --dt needs a positive number of seconds, got \"1e999\""},
        {{"--dt", "0.1s"}, "volley: --dt needs a positive number of seconds, got \"0.1s\""},
        {{"--seed", "-1"}, "volley: --seed needs a whole number of 0 or more, got \"-1\""},
        {{"--seed", "18446744073709551616"},
         "volley: --seed needs a whole number of at most 18446744073709551615, got "
         "\"18446744073709551616\""},
        {{"--seed", "0x10"}, "volley: --seed needs a whole number, got \"0x10\""},
        {{"--level", "0"}, "volley: --level needs a whole number of 1 or more, got \"0\""},
        {{"--level", "-3"}, "volley: --level needs a whole number of 1 or more, got \"-3\""},
        {{"--level", "one"}, "volley: --level needs a whole number, got \"one\""},
        {{"--data-dir"}, "volley: --data-dir needs a value"},
        {{"--input="}, "volley: --input needs a value"},
        {{"--screenshot", "--headless"}, "volley: --screenshot needs a value"},
        {{"--scene"}, "volley: --scene needs a value"},
        {{"--level-scenes", "a.json,,b.json"},
         "volley: --level-scenes needs scene paths joined by commas, got \"a.json,,b.json\""},
        {{"--window", "720"}, "volley: --window needs a size WxH, got \"720\""},
        {{"--window", "0x1280"},
         "volley: --window needs a size WxH of whole numbers of 1 or more, got \"0x1280\""},
        {{"--window", "720x-5"},
         "volley: --window needs a size WxH of whole numbers of 1 or more, got \"720x-5\""},
        {{"--safe-area", "132"},
         "volley: --safe-area needs TOP,BOTTOM in whole pixels, got \"132\""},
        {{"--safe-area", "-1,0"},
         "volley: --safe-area needs TOP,BOTTOM in whole pixels, got \"-1,0\""},
        // Good switches before a bad one do not hide it.
        {{"--headless", "--frames", "5", "--level", "x"},
         "volley: --level needs a whole number, got \"x\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        // Compares the whole line, so a change of wording fails too. A command line wrongly
        // accepted gives an empty error, which no row expects. The expectation lets the remaining
        // cases run after a failure.
        EXPECT_EQ(Parse(c.args).error, c.error);
    }
}

TEST(CommandLine, ErrorStaysOneLineWhateverTheValue) {
    ParseResult r = Parse({"--frames", "1\n2\"\\"});
    // The value is 1, a line break, 2, a quote and a backslash. The break comes out as the four
    // characters \x0a, and the quote and the backslash each gain a backslash, so the closing quote
    // of the message stays unambiguous.
    EXPECT_EQ(r.error, "volley: --frames needs a whole number, got \"1\\x0a2\\\"\\\\\"");
    // The name of an unknown switch is escaped as well, though it is printed without quotes.
    EXPECT_EQ(Parse({"--a\nb"}).error, "volley: unknown switch --a\\x0ab");
}

TEST(CommandLine, UsageListsEverySwitch) {
    const std::string usage = UsageText();
    // Most names include the placeholder of their value, so changing that placeholder fails here
    // as well. It also keeps the search exact: --level N is not found inside --level-scenes.
    for (const char* name :
         {"--headless", "--frames N", "--dt S", "--seed N", "--data-dir DIR", "--input FILE",
          "--screenshot FILE", "--level N", "--scene PATH", "--uncapped", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

} // namespace
