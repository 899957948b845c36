// Runs repeat: the bot on the same levels twice gives the same world frame
// for frame, and a recorded run played back gives it again, a lost level and
// the level console that moves the bot on included.
#include "BotRun.h"

#include <fstream>

namespace {

const std::vector<std::string> kBot = {"--headless", "--autoplay",   "--levels",
                                       "1-2",        "--state-hash", "30"};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Determinism, TheBotTwiceAndARecordedRunReplayedGiveTheSameHashes) {
    bot::TempDir dir;
    const int first = bot::RunVolley(
        With(kBot, {"--data-dir", dir / "a", "--record", dir / "run.rec"}), dir / "a.txt");
    const int second = bot::RunVolley(With(kBot, {"--data-dir", dir / "b"}), dir / "b.txt");
    ASSERT_NE(first, -1);
    EXPECT_EQ(first, second);

    const std::vector<std::string> a = bot::HashLines(dir / "a.txt");
    const std::vector<std::string> b = bot::HashLines(dir / "b.txt");
    // Two levels take thousands of frames: one line every 30 of them and one at the end.
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);

    const int replayed = bot::RunVolley(
        {"--headless", "--replay", dir / "run.rec", "--state-hash", "30"}, dir / "replay.txt");
    EXPECT_EQ(replayed, 0);
    EXPECT_EQ(bot::HashLines(dir / "replay.txt"), a);
}

TEST(Determinism, AnotherSeedGivesAnotherRun) {
    bot::TempDir dir;
    bot::RunVolley(With(kBot, {"--data-dir", dir / "a"}), dir / "a.txt");
    bot::RunVolley(With(kBot, {"--data-dir", dir / "b", "--seed", "99"}), dir / "b.txt");
    const std::vector<std::string> a = bot::HashLines(dir / "a.txt");
    const std::vector<std::string> b = bot::HashLines(dir / "b.txt");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
}

// The test level has one arrow for twenty enemies: the bot loses it whatever
// it aims at, and goes on to a shipped level through the testers' level
// console, which a release build offers only because the bot asks for it: the
// recording says so, and the replay follows it in any build.
TEST(Determinism, ALostLevelAndTheLevelConsoleReplayFrameForFrame) {
    bot::TempDir dir;
    ASSERT_NE(
        bot::RunVolley({"--headless", "--autoplay", "--levels", "1-2", "--level-scenes",
                        bot::kLostThenLevel9, "--dt", "0.25", "--data-dir", dir / "a", "--record",
                        dir / "run.rec", "--report", dir / "report.json", "--state-hash", "1"},
                       dir / "a.txt"),
        -1);
    const nlohmann::json report = nlohmann::json::parse(bot::ReadText(dir / "report.json"));
    const nlohmann::json& levels = report.at("levels");
    ASSERT_EQ(levels.size(), 2u) << report.dump(2);
    EXPECT_EQ(levels[0].at("won"), false);
    EXPECT_EQ(levels[0].at("shots"), 1);
    EXPECT_EQ(levels[1].at("level"), 2);

    const std::string recording = bot::ReadText(dir / "run.rec");
    EXPECT_NE(recording.find("\n#! qa 1\n"), std::string::npos);
    EXPECT_NE(recording.find("\n#! bot 1\n"), std::string::npos);
    EXPECT_NE(recording.find(std::string("\n#! level-scenes ") + bot::kLostThenLevel9 + "\n"),
              std::string::npos);
    const std::vector<std::string> a = bot::HashLines(dir / "a.txt");
    ASSERT_GT(a.size(), 200u);
    EXPECT_EQ(bot::RunVolley({"--headless", "--replay", dir / "run.rec", "--state-hash", "1"},
                             dir / "replay.txt"),
              0);
    EXPECT_EQ(bot::HashLines(dir / "replay.txt"), a);

    // Without the console the same input goes another way: after the loss
    // the bot's clicks on it reach nothing.
    std::string withoutConsole = recording;
    withoutConsole.replace(withoutConsole.find("\n#! qa 1\n"), 9, "\n#! qa 0\n");
    std::ofstream(dir / "no-console.rec", std::ios::binary) << withoutConsole;
    EXPECT_EQ(
        bot::RunVolley({"--headless", "--replay", dir / "no-console.rec", "--state-hash", "1"},
                       dir / "no-console.txt"),
        0);
    const std::vector<std::string> b = bot::HashLines(dir / "no-console.txt");
    ASSERT_EQ(b.size(), a.size());
    EXPECT_NE(b.back(), a.back());
}

} // namespace
