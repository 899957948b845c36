// Files the game is handed: output it cannot write (a full device) is an
// error line and a failed run, and input that is no regular file (a FIFO) is
// refused at once.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Scratch() {
    std::string pattern = (fs::temp_directory_path() / "volley-files-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

TEST(HostileFiles, OutputThatCannotBeWrittenIsAnErrorLineAndAFailedRun) {
    const std::string dir = Scratch();
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--headless", "--autoplay", "--levels", "1-1", "--report", "/dev/full"},
         "/dev/full: cannot write the report: cannot write: No space left on device"},
        {{"--headless", "--frames", "30", "--record", "/dev/full"},
         "/dev/full: cannot write the recording: cannot write: No space left on device"},
        {{"--level-map", "1", "/dev/full"},
         "/dev/full: cannot write the screenshot: cannot write: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", dir + "/data"});
        const GameRun run = RunGameBinary(args, dir + "/err.txt");
        EXPECT_NE(run.status, 0) << run.err;
        EXPECT_NE(run.status, -1) << "the game did not exit normally: " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    fs::remove_all(dir);
}

TEST(HostileFiles, AFifoAsInputIsRefusedAtOnce) {
    const std::string dir = Scratch();
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--input", fifo}, "cannot read the input script: not a regular file"},
        {{"--replay", fifo}, "cannot read the recording: not a regular file"},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> all = {"--headless", "--frames", "2", "--data-dir", dir + "/data"};
        all.insert(all.end(), args.begin(), args.end());
        // Nobody ever writes to the FIFO: a game that waited for a writer would never return.
        const GameRun run = RunGameBinary(all, dir + "/err.txt");
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
    fs::remove_all(dir);
}

} // namespace
