// Hostile values on the game's command line: each is one escaped line on
// stderr and exit status 2, before the game runs a frame.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs the game binary once for each hostile argument and judges it from outside, by its exit
// status and what it left on stderr. All runs share one scratch folder for the data and the error
// text, which is removed after the last case. The checks inside the loop are EXPECTs, so one bad
// case doesn't hide the next.
TEST(HostileCommandLine, ABadSceneOrScriptIsOneEscapedLineAndStatus2) {
    std::string pattern = (fs::temp_directory_path() / "volley-command-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp writes the real name over the X's in place, so the path is copied only after the
    // call.
    const std::string dir = pattern;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--scene", "../../../../etc/passwd"}, "leads out of the assets folder"},
        {{"--scene", "/dev/zero"}, "an absolute path"},
        {{"--scene", "scenes/none.json"}, "\"scenes/none.json\": cannot open"},
        {{"--scene", "scenes/\x1b[2J.json"}, "control characters"},
        {{"--level-scenes", "scenes/level1.json,../../../../etc/passwd"},
         "--level-scenes: \"../../../../etc/passwd\": a path that leads out of the assets folder"},
        {{"--level-scenes", "scenes/none.json"},
         "--level-scenes: \"scenes/none.json\": no such file in the assets folder"},
        {{"--input", "/dev/zero"}, "/dev/zero: cannot read the input script: not a regular file"},
        {{"--input", dir + "/\x1b]0;x\x07"}, "\\x1b]0;x\\x07: cannot read the input script"},
    };
    for (const auto& [args, expected] : cases) {
        std::vector<std::string> all = {"--headless", "--frames", "2", "--data-dir", dir + "/data"};
        all.insert(all.end(), args.begin(), args.end());
        GameRun run = RunGameBinary(all, dir + "/err.txt");
        EXPECT_EQ(run.status, 2) << args.back() << ": " << run.err;
        EXPECT_EQ(run.Lines(), 1) << args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(expected), std::string::npos) << args.back() << ": " << run.err;
        // The loop stops one byte early to allow the closing newline. The cast keeps bytes from
        // 0x80 up from counting as negative, and so as control characters, where char is signed.
        for (size_t i = 0; i + 1 < run.err.size(); ++i)
            EXPECT_FALSE(static_cast<unsigned char>(run.err[i]) < 0x20) << run.err;
    }
    fs::remove_all(dir);
}

} // namespace
