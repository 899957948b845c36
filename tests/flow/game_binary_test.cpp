#include "FlowWorld.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The fresh document as the first level leaves it: its supply writes the
// arrows it holds (10) into the save every frame.
const char* kFreshDocument =
    R"({"Game":{"Level":{"value":1},"Coins":{"value":0},"Arrows":{"value":10}},)"
    R"("Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})";

// Runs the game binary with `args`; returns its exit status (-1 if it did not exit).
int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), VOLLEY_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, VOLLEY_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class GameBinaryTest : public FlowTest {};

TEST_F(GameBinaryTest, AFreshRunSavesTheFreshDocumentAndReportsTheFirstLevelStart) {
    std::string data = dir + "/data";
    ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--data-dir", data}), 0);
    std::string error;
    std::unique_ptr<KeyValueStore> saved = KeyValueStore::Open(data, &error);
    ASSERT_NE(saved, nullptr) << error;
    EXPECT_EQ(saved->GetString("Data"), kFreshDocument);
    EXPECT_EQ(ReadAnalyticsRows(saved->path()),
              (std::vector<AnalyticsRow>{{"start", "Game", "Level_1"}}));
}

} // namespace
