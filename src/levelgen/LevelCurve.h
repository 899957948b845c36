// The difficulty curve of the generated levels (assets/levelgen/curve.json):
// a floor rising over the levels, a saw-tooth on it that climbs through each
// tooth and drops on its rest levels, a boss every tenth level, the numbers a
// level's difficulty turns into, and the bands its admission asks for.
#pragma once

#include "platform/data/LoadError.h"

#include <string>
#include <string_view>
#include <vector>

// What a level's difficulty (0 easiest, 1 hardest) sets, interpolated between
// the curve's "easy" and "hard" ends.
struct LevelKnobs {
    double clusters = 2;        // platform clusters before the finish or the boss
    double platformEnemies = 8; // enemies of one cluster's platforms
    double spareArrows = 4;     // arrows beyond the estimated need (below 0: fewer)
    double crowd = 20;          // runners of the finish crowd
    double bossHealth = 30;
    double gateSlide = 1.5; // seconds of a moving gate's slide one way
};

struct CasualBand {
    double upTo = 1; // the band holds for difficulties up to this
    double least = 0, most = 1;
};

struct LevelCurve {
    uint64_t seed = 0;
    int first = 13, last = 200;
    int tooth = 5;
    std::vector<int> restAt; // places in a tooth (1 = its first level) that rest
    int bossEvery = 10;
    double riseFrom = 0, riseTo = 1;
    double toothRise = 0, restDrop = 0;
    LevelKnobs easy, hard;
    std::vector<CasualBand> casualWin; // by rising upTo, the last up to 1
    double restLeast = 0, restMost = 1;
    double secondsLeast = 20, secondsMost = 60;
    std::vector<int> expertSeeds;
    int casualRuns = 10;
    int candidates = 40;
};

// Where a level stands on the curve.
struct LevelPlace {
    int number = 0;
    double difficulty = 0;
    bool rest = false;
    bool boss = false;
    LevelKnobs knobs;
    double casualLeast = 0, casualMost = 1; // the casual player's win rate admitted
};

// Reads the curve; false with `error` naming the file, the pointer and the fault.
bool ReadLevelCurve(std::string_view text, const std::string& file, LevelCurve& out,
                    LoadError& error);
// The place of level `number` (any number: outside the curve's levels it is clamped).
LevelPlace PlaceOf(const LevelCurve& curve, int number);
