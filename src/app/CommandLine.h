// The `volley` command line: switches parsed strictly into Options. A bad
// command line gives one error line naming the switch; nothing is guessed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    int frames = -1; // -1 = run until quit
    double dt = 1.0 / 60;
    bool dtGiven = false; // --dt was given: a window steps it too
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    std::string assetsDir; // scenes and templates come from here ("": the built-in folder)
    std::string inputFile;
    std::string screenshotFile;
    int level = -1;                        // -1 = not given
    std::string scene;                     // a scene to open instead of the main scene
    std::string levelScenes;               // "A,B": these scenes are the levels ("": the project's)
    bool qa = false;                       // offer the testers' level console in a release build
    bool autoplay = false;                 // the bot plays
    std::string skill = "expert";          // how well the bot aims (see assets/bot/skills.json)
    int firstLevel = -1, lastLevel = -1;   // --levels A-B: the bot plays these; -1 = not given
    std::string reportFile;                // the bot's per-level report (JSON)
    std::string recordFile;                // write a recording of the run here
    std::string replayFile;                // play a recording back
    int stateHashEvery = 0;                // print the state hash every N frames (0: never)
    int windowWidth = 0, windowHeight = 0; // 0 = a portrait window fitted to the display
    float safeTop = 0, safeBottom = 0;     // pixels a notch and a home bar take from the UI
    bool checkLevels = false;              // check every level and quit
    int levelMap = -1;                     // draw level N's map and quit (-1 = not asked)
    std::string levelMapFile;              // the PNG the map goes to
    int generateFirst = -1, generateLast = -1;     // --generate-levels A-B; -1 = not asked
    uint64_t firstCandidate = 0;                   // --first-candidate C: where admission starts
    int trialLevel = -1;                           // --try-candidate N:C: generated level N ...
    uint64_t trialCandidate = 0;                   // ... made as candidate C
    int difficultyFirst = -1, difficultyLast = -1; // --difficulty A-B; -1 = not given
    int runs = 0;                    // plays of each level per skill (0: not given, 20)
    std::vector<std::string> skills; // the skills of the difficulty report (none: all)
    int jobs = 0;                    // plays at once (0: one per core)
    std::string plotFile;            // the difficulty report's picture (PNG)
    bool uncapped = false;           // no vsync and no frame-rate sleep (benchmarks)
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line is good
};

// Reads argv[1..argc-1]; values follow their switch as `--frames 5` or `--frames=5`.
// When a switch is repeated the last one wins. Parsing stops at the first error.
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The text `volley --help` prints.
std::string UsageText();
