// Runs the game binary as a player would, for tests of the whole program: its
// exit status and what it printed on stderr.
#pragma once

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

struct GameRun {
    int status = -1; // the exit status, or -1 when the game did not exit normally
    std::string err; // all it wrote to stderr
    int Lines() const {
        int n = 0;
        for (char c : err)
            n += c == '\n';
        return n;
    }
};

// Starts `volley args...` with `actions` (none: the test's own streams); its pid, or -1.
inline pid_t SpawnGame(const std::vector<std::string>& args,
                       const posix_spawn_file_actions_t* actions) {
    std::vector<std::string> all{VOLLEY_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, VOLLEY_BINARY, actions, nullptr, argv.data(), environ) != 0) pid = -1;
    return pid;
}

// Starts `volley args...` with stderr going to `errFile`; returns its pid (or -1).
inline pid_t StartGame(const std::vector<std::string>& args, const std::string& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const pid_t pid = SpawnGame(args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int WaitGame(pid_t pid) {
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) return -1;
    return WEXITSTATUS(wstatus);
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game to its end.
inline GameRun RunGameBinary(const std::vector<std::string>& args, const std::string& errFile) {
    GameRun run;
    run.status = WaitGame(StartGame(args, errFile));
    run.err = ReadAll(errFile);
    return run;
}

// Runs the game to its end with the test's own output streams; its exit status.
inline int RunGame(const std::vector<std::string>& args) {
    return WaitGame(SpawnGame(args, nullptr));
}
