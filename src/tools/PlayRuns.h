// Many bot plays of the game at once, each in a child process of a volley
// binary with a fresh data folder, and the report each one writes.
//
// How a tool calls it:
//   std::vector<Play> plays;
//   for (uint64_t seed = 1; seed <= 20; ++seed)
//       plays.push_back({.level = 4, .skill = "casual", .seed = seed});
//   PlayRunSettings settings;
//   settings.volley = CurrentVolleyBinary(argv0); // or any volley binary
//   settings.progress = [](const PlayOutcome& o, int done, int total) { ... };
//   std::vector<PlayOutcome> outcomes = RunPlays(plays, settings);
//   // outcomes[i] is plays[i]'s: its failure, or the level's result
//
// Each child runs, with no shell between:
//   volley --headless --autoplay --levels L-L --skill S --seed K
//          --data-dir TMP/data --report TMP/report.json EXTRA...
// where EXTRA is the play's `extra` list, passed as it stands (a switch given
// there again wins over the runner's, as on any command line). The child's
// output goes to TMP/output.txt; TMP is removed once the play is read.
#pragma once

#include "bot/LevelReport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Play {
    int level = 1;
    std::string skill = "expert";
    uint64_t seed = 1;
    std::vector<std::string> extra; // further child arguments, untouched
};

struct PlayOutcome {
    // Why the play gave no result: the child could not start, was killed by
    // a signal, ran past the time limit, or wrote no report of its level.
    // Empty when it played the level to its end, won or lost.
    std::string failure;
    LevelResult result;     // the child's report of the level (when no failure)
    int exitStatus = -1;    // the child's exit status; -1 when it did not exit
    double wallSeconds = 0; // from its start to its end
    bool failed() const { return !failure.empty(); }
    bool won() const { return !failed() && result.won; }
};

struct PlayRunSettings {
    std::string volley;          // the binary the children run
    int jobs = 0;                // children at once; 0: one per core of the machine
    double timeoutSeconds = 180; // a child still running after this is killed: a failed play
    // Called after each play has ended, in the calling thread, in the order plays end.
    std::function<void(const PlayOutcome& outcome, int done, int total)> progress;
    // Polled between plays; true kills the running children, and every play
    // not ended fails as "stopped".
    std::function<bool()> stop;
};

// Runs every play, at most `jobs` at once; the outcomes in the order of `plays`.
std::vector<PlayOutcome> RunPlays(const std::vector<Play>& plays, const PlayRunSettings& settings);

// The cores of this machine (at least 1).
int MachineCores();
// The path of the running program (Linux's /proc/self/exe), else `fallback`.
std::string CurrentVolleyBinary(const std::string& fallback);
