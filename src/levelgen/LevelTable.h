// The table of admitted generated levels (assets/levelgen/levels.json): for
// each level number the candidate that passed admission, the hash of its
// document and what admission measured. The game generates these levels when
// they load; the hash tells whether the generator still makes the same one.
#pragma once

#include "platform/data/LoadError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kLevelTableFile = "levelgen/levels.json";

struct AdmittedLevel {
    int level = 0;
    uint64_t candidate = 0;
    std::string hash;   // DocumentHash of the admitted document
    int expertWins = 0; // of the curve's expert seeds
    int expertRuns = 0;
    double casualWin = 0;     // share of the casual runs won
    double casualSeconds = 0; // median game seconds of the casual runs
    int casualArrowsLeft = 0; // median arrows left when a casual run ended
    int tried = 0;            // candidates tried by the run that admitted it
};

// Reads the table; its levels go up (a level still to be admitted leaves a gap).
bool ReadLevelTable(std::string_view text, const std::string& file, std::vector<AdmittedLevel>& out,
                    LoadError& error);
// The table's text, one level a line.
std::string LevelTableText(const std::vector<AdmittedLevel>& levels);
