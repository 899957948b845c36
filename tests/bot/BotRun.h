// Runs the game binary as CI does, with its standard output kept in a file,
// and reads what the bot writes: the report, the recording, the hash lines.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bot {

// For --level-scenes: a test level with one arrow for twenty enemies, lost
// whatever the bot does, then shipped level 9.
inline constexpr const char* kLostThenLevel9 = "scenes/tests/lost_level.json,scenes/level9.json";

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fresh folder for one test's files, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volley-bot-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Starts `volley args...` with standard output going to `out` and, when
// given, standard error to `err`; returns its pid, or -1.
inline pid_t StartVolley(std::vector<std::string> args, const std::string& out,
                         const std::string& err = "") {
    args.insert(args.begin(), VOLLEY_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VOLLEY_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Runs `volley args...` as StartVolley does; returns the exit status, or -1
// when it did not exit.
inline int RunVolley(std::vector<std::string> args, const std::string& out,
                     const std::string& err = "") {
    const pid_t pid = StartVolley(std::move(args), out, err);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The "hash <frame> <hex>" lines of a run's output, in order.
inline std::vector<std::string> HashLines(const std::string& outputFile) {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(outputFile));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("hash ", 0) == 0) lines.push_back(line);
    return lines;
}

// The number of level scenes the shipped project lists (all but the main scene).
inline int ShippedLevelCount() {
    nlohmann::json project =
        nlohmann::json::parse(ReadText(std::string(VOLLEY_ASSETS_DIR) + "/project.json"));
    return static_cast<int>(project.at("scenes").size()) - 1;
}

} // namespace bot
