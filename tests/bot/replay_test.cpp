// A replay follows its recording over the command line and says where they
// disagree, and the temporary folder it plays in is gone when it ends.
#include "BotRun.h"

#include <csignal>
#include <cstdlib>

namespace {

// A short bot run in level 1, recorded.
std::string Record(const bot::TempDir& dir) {
    EXPECT_EQ(bot::RunVolley({"--headless", "--autoplay", "--levels", "1-1", "--frames", "300",
                              "--data-dir", dir / "data", "--record", dir / "run.rec",
                              "--state-hash", "10"},
                             dir / "recorded.txt"),
              1); // level 1 is not over by frame 300
    return dir / "run.rec";
}

TEST(Replay, TheRecordingWinsOverTheCommandLineAndOneLineSaysSo) {
    bot::TempDir dir;
    const std::string rec = Record(dir);
    const std::vector<std::string> recorded = bot::HashLines(dir / "recorded.txt");
    ASSERT_EQ(recorded.size(), 30u);
    const struct {
        std::vector<std::string> args;
        std::string said; // "" : no line
    } cases[] = {
        {{}, ""},
        {{"--seed", "1", "--dt", "0.016666666666666666"}, ""},
        {{"--seed", "99"}, "volley: the recording decides this replay: seed 1 (not --seed 99)\n"},
        {{"--seed", "99", "--dt", "0.02", "--safe-area", "80,60"},
         "volley: the recording decides this replay: seed 1 (not --seed 99), steps of "
         "0.0166666667 s (not --dt 0.02), the safe area 0,0 (not --safe-area 80,60)\n"},
        {{"--level-scenes", bot::kLostThenLevel9},
         std::string("volley: the recording decides this replay: the project's levels (not "
                     "--level-scenes ") +
             bot::kLostThenLevel9 + ")\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--replay", rec, "--state-hash", "10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(bot::RunVolley(args, dir / "out.txt", dir / "err.txt"), 0);
        EXPECT_EQ(bot::HashLines(dir / "out.txt"), recorded) << c.said;
        const std::string err = bot::ReadText(dir / "err.txt");
        const size_t at = err.find("volley: the recording decides");
        if (c.said.empty()) {
            EXPECT_EQ(at, std::string::npos) << err;
        } else {
            ASSERT_NE(at, std::string::npos) << err;
            EXPECT_EQ(err.substr(at, err.find('\n', at) + 1 - at), c.said);
        }
    }
}

// The replay's own data folder lives in the temporary folder until the run
// ends, however it ends.
TEST(Replay, TheTemporaryDataFolderGoesWhenTheReplayEnds) {
    bot::TempDir dir;
    const std::string rec = Record(dir);
    const std::string tmp = dir / "tmp";
    std::filesystem::create_directory(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    auto leftOver = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(tmp))
            n += e.path().filename().string().rfind("volley-replay-", 0) == 0;
        return n;
    };
    EXPECT_EQ(bot::RunVolley({"--headless", "--replay", rec}, dir / "out.txt"), 0);
    EXPECT_EQ(leftOver(), 0);

    // A replay without end, stopped by a signal once it has made its folder.
    for (int signal : {SIGINT, SIGTERM}) {
        const pid_t pid = bot::StartVolley(
            {"--headless", "--replay", rec, "--frames", "100000000", "--state-hash", "1"},
            dir / "long.txt", dir / "err.txt");
        ASSERT_GT(pid, 0);
        while (bot::HashLines(dir / "long.txt").size() < 5)
            usleep(10000);
        EXPECT_EQ(leftOver(), 1);
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(leftOver(), 0) << "signal " << signal;
    }
    unsetenv("TMPDIR");
}

} // namespace
