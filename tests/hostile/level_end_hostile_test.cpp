// Levels that could never end: no arrows, a crowd of none, no ground to land
// on, shooting points that lead nowhere, a file that does not load. Each is
// decided (or refused) by the game binary within a bounded run.
#include "support/GameProcess.h"
#include "support/HostileAssets.h"

#include <gtest/gtest.h>

namespace {

// The small level with each `from` replaced by its `to`.
std::string With(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string text = kSmallLevel;
    for (const auto& [from, to] : changes) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

std::string With(const std::string& from, const std::string& to) {
    return With({{from, to}});
}

struct Ending {
    const char* what;
    std::string level;
    std::vector<std::string> args;
    int status;
    const char* expected;   // in stderr
    const char* unexpected; // not in stderr ("" for none)
};

TEST(HostileLevelEnd, EveryLevelIsDecidedOrRefused) {
    const std::vector<std::string> idle = {"--headless", "--level", "1", "--frames", "120"};
    const std::vector<std::string> bot = {"--headless", "--autoplay", "--levels", "1-1"};
    const Ending cases[] = {
        {"no arrows: lost at once", With(R"("arrowsAmount": 12)", R"("arrowsAmount": 0)"), idle, 0,
         "FailLevel: Level_1", "CompleteLevel"},
        {"a crowd of none: no win before the first shot",
         With(
             R"("position": [0, 0, 50]})",
             R"("position": [0, 0, 50], "set": {"Finish Area/Crowd:FinishEnemySpawn": {"enemiesInRow": 0}}})"),
         idle, 0, "StartLevel: Level_1", "CompleteLevel"},
        {"a crowd of none: won at the finish",
         With(
             R"("position": [0, 0, 50]})",
             R"("position": [0, 0, 50], "set": {"Finish Area/Crowd:FinishEnemySpawn": {"enemiesInRow": 0}}})"),
         bot, 0, "CompleteLevel: Level_1", "FailLevel"},
        {"a platform out of reach over no ground: the arrows fall out, lost when spent",
         With({{R"("position": [0, 0, 24])", R"("position": [0, 0, 1e30])"},
               {R"({"template": "templates/level/theme_meadow.json"},)", ""}}),
         bot, 1, "FailLevel: Level_1", "CompleteLevel"}, // the bot's status for a lost level
        {"an empty shooting point: decided when the platform is cleared",
         With(R"({"ref": "finish/Final Platform/Shoot Point"}])", "null]"), bot, 0,
         "CompleteLevel: Level_1", "did not end"},
        {"a file that does not load",
         R"({"objects": [{"template": "templates/none.json"}]})",
         {"--headless", "--level", "1", "--frames", "600"},
         1,
         "volley: the level did not load: scenes/hostile1.json: /objects/0/template",
         ""},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.what);
        HostileAssets assets({c.level});
        ASSERT_TRUE(assets.ok());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--assets", assets.assets(), "--data-dir", assets.Path("data")});
        const GameRun run = RunGameBinary(args, assets.Path("err.txt"));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        if (*c.unexpected) EXPECT_EQ(run.err.find(c.unexpected), std::string::npos) << run.err;
    }
}

} // namespace
