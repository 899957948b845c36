// Runs a script of the repository's scripts/ folder with python3, for tests
// of what it says and does: its exit status and all it printed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

struct ScriptRun {
    int status = -1;    // the exit status, or -1 when the script did not exit normally
    std::string output; // stdout and stderr together
};

// `text` as one word for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs scripts/`name` with `args` (already quoted for the shell).
inline ScriptRun RunScript(const std::string& name, const std::string& args) {
    const std::filesystem::path script =
        std::filesystem::path(VOLLEY_ASSETS_DIR).parent_path() / "scripts" / name;
    const std::string command = "python3 " + ShellQuoted(script.string()) + " " + args + " 2>&1";
    ScriptRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
