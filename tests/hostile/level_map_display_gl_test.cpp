// The level map draws in a GL context of its own and needs no display: the
// game writes the picture and exits 0 with the display's variables unset.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(HostileFiles, TheLevelMapNeedsNoDisplay) {
    std::string pattern = (fs::temp_directory_path() / "volley-map-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string png = dir + "/map.png";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The display's variables are left out of the game's environment.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {VOLLEY_BINARY, "--level-map", "1", png};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, VOLLEY_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(WaitGame(pid), 0) << ReadAll(dir + "/err.txt");
    EXPECT_GT(fs::file_size(png), 1000u);
    fs::remove_all(dir);
}

} // namespace
