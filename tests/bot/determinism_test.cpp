// Runs repeat: the bot on the same levels twice gives the same world frame
// for frame, and a recorded run played back gives it again.
#include "BotRun.h"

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

} // namespace
