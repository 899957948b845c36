// `volley --difficulty A-B`: the bot plays every level of the range `--runs`
// times per skill (seeds 1 to N), in child processes of this binary, and the
// command writes what the plays came to (README.md lists the report's keys)
// and, with --plot, a picture of win rate and game seconds by level.
#pragma once

#include <string>

struct Options;

// Checks the skills, the project and the output files before any play
// starts; shows one updating progress line on stderr while the plays run.
// Returns 0 when every play gave a result, 1 when some failed (they are in
// the report) or the run was stopped, 2 for a bad argument or output file.
// `argv0` names this binary where /proc cannot.
int RunDifficulty(const Options& options, const std::string& argv0);
