// volley: reads the command line and runs the game.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#ifndef __EMSCRIPTEN__
#include "levelgen/GeneratedLevels.h"
#include "tools/Difficulty.h"
#include "tools/LevelAdmission.h"
#include "tools/LevelCheck.h"
#include "tools/LevelMap.h"
#include "tools/PlayRuns.h"
#include "tools/VisibilityCheck.h"
#endif

// On phones SDL starts the program through its own entry point; this header
// renames main() for it there and changes nothing on desktops.
#include <SDL_main.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    const ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The browser build plays the game and its replays. The tools that check,
    // map, generate and measure levels run natively, and their code stays out
    // of the page's download.
    const Options& o = parsed.options;
    if (o.trialLevel > 0 || o.generateFirst > 0 || o.checkLevels || o.difficultyFirst > 0 ||
        o.levelMap > 0) {
        std::fputs("volley: the level tools run in the native build only\n", stderr);
        return 2;
    }
#else
    if (parsed.options.trialLevel > 0)
        TryCandidate(parsed.options.trialLevel, parsed.options.trialCandidate);
    if (parsed.options.generateFirst > 0)
        return RunLevelAdmission(parsed.options.generateFirst, parsed.options.generateLast,
                                 parsed.options.assetsDir, CurrentVolleyBinary(argv[0]),
                                 parsed.options.firstCandidate);
    if (parsed.options.checkLevels) {
        const int sound = RunLevelCheck(parsed.options.assetsDir);
        return sound != 0 ? sound : RunViewCheck(parsed.options.assetsDir);
    }
    if (parsed.options.difficultyFirst > 0) return RunDifficulty(parsed.options, argv[0]);
    if (parsed.options.levelMap > 0)
        return RunLevelMap(parsed.options.levelMap, parsed.options.levelMapFile,
                           parsed.options.assetsDir);
#endif
    return RunGame(parsed.options);
}
