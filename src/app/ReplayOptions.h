// A replay runs as its recording says: the recording's seed, time steps,
// level, level scenes, testers' tools and screen win over the command line's.
#pragma once

#include "app/CommandLine.h"
#include "bot/Recording.h"

#include <string>

// Sets `options` up to play `recording` (read from options.replayFile) and
// returns one line naming where the command line said otherwise, or "".
std::string ApplyRecording(Options& options, const RecordingHeader& recording);
