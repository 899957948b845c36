// The bot's and the recordings' switches: ranges of levels, and the
// combinations that cannot work, refused as bad arguments.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ParseResult Parse(std::vector<std::string> args) {
    // The program name takes index 0, as in main. The other pointers lead into the strings of
    // args, which live until this function returns.
    std::vector<const char*> argv = {"volley"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return ParseCommandLine(int(argv.size()), argv.data());
}

TEST(BotSwitches, LevelRangesAreReadOrRefused) {
    const struct {
        const char* value;
        // Zero can stand for refused because levels count from 1, as the refusal of "0-3" shows. A
        // single number is a range of one: "5" gives 5 and 5.
        int first, last; // 0: refused
    } cases[] = {{"1-12", 1, 12}, {"3-3", 3, 3}, {"5", 5, 5},   {"4-2", 0, 0},   {"0-3", 0, 0},
                 {"1-", 0, 0},    {"-3", 0, 0},  {"a-b", 0, 0}, {"1-2-3", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        // Joined with an equals sign, "-3" cannot pass for a switch of its own and the empty value
        // still reaches the parser.
        ParseResult r = Parse({"--autoplay", std::string("--levels=") + c.value});
        if (c.first == 0) {
            EXPECT_NE(r.error.find("--levels"), std::string::npos) << c.value << ": " << r.error;
        } else {
            EXPECT_EQ(r.error, "") << c.value;
            EXPECT_EQ(r.options.firstLevel, c.first) << c.value;
            EXPECT_EQ(r.options.lastLevel, c.last) << c.value;
        }
    }
}

TEST(BotSwitches, CombinationsThatCannotWorkAreRefused) {
    // The first two lack --autoplay, the third names levels in two ways, and a replay takes
    // neither a bot, a script nor a level beside it.
    const std::vector<std::vector<std::string>> bad = {
        {"--levels", "1-2"},
        {"--report", "r.json"},
        {"--autoplay", "--levels", "1-2", "--level", "3"},
        {"--replay", "r.rec", "--autoplay"},
        {"--replay", "r.rec", "--input", "s.txt"},
        {"--replay", "r.rec", "--level", "2"},
        {"--state-hash", "0"},
    };
    // The message prints args[1], so each row needs at least two entries.
    for (const auto& args : bad)
        EXPECT_NE(Parse(args).error, "") << args[0] << " " << args[1];
    ParseResult ok = Parse({"--autoplay", "--levels", "2-4", "--report", "r.json", "--record",
                            "run.rec", "--state-hash", "60"});
    EXPECT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.autoplay);
    EXPECT_EQ(ok.options.reportFile, "r.json");
    EXPECT_EQ(ok.options.recordFile, "run.rec");
    EXPECT_EQ(ok.options.stateHashEvery, 60);
    // Recording a replay is allowed, unlike the pairs above.
    EXPECT_EQ(Parse({"--replay", "run.rec", "--record", "again.rec"}).error, "");
}

} // namespace
