// The windowed start: the window opens while the world gets ready on a second
// thread, and a run that cannot start still says why and exits as before.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Holds one test's files and takes them away when the test ends, also after a failed assertion.
// The / operator gives a string, ready for use as an argument of the game.
struct Scratch {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("volley_windowed_start_" + std::to_string(getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

TEST(WindowedStart, ARunThatCannotStartSaysWhyWithTheWindowOpenedMeanwhile) {
    Scratch s;
    // An ordinary file in the place of the data folder makes the second case fail whatever rights
    // the user has.
    std::ofstream(s / "file") << "not a folder";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string said;
    } cases[] = {
        {{"--scene", "scenes/no_such.json", "--data-dir", s / "data1"},
         2,
         "[error] \"scenes/no_such.json\": cannot open"},
        {{"--data-dir", s / "file"}, 2, "cannot use the data folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The frame limit lets a run that starts by mistake end by itself, so the test fails on
        // the status.
        args.insert(args.end(), {"--window", "90x160", "--frames", "2"});
        const GameRun run = RunGameBinary(args, s / "err.txt");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST(WindowedStart, TheFirstSceneIsDrawnAndSaved) {
    Scratch s;
    // The start level is put in place on the preparing thread, which reaches
    // the world's save system as its current world.
    const GameRun run = RunGameBinary({"--window", "90x160", "--frames", "3", "--level", "3",
                                       "--data-dir", s / "data", "--screenshot", s / "shot.png"},
                                      s / "err.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(std::filesystem::file_size(s / "shot.png"), 100u);
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(s / "data"));
}

} // namespace
