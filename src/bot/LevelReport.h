// What the bot reports for each level it played, and the report file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LevelResult {
    int level = 0; // the player's level number
    bool won = false;
    int shots = 0;          // arrows the bot shot
    int arrowsLeft = 0;     // the supply's count when the level ended
    int enemiesKilled = 0;  // deaths of enemies while the level ran
    double gameSeconds = 0; // game time from the level's load to its end
    int64_t frames = 0;
    double wallSeconds = 0; // real time the machine took for it
    std::string note;       // why a level counts as lost without an end, else empty
};

// The report: {"levels": [{"level": 1, "won": true, ...}, ...], "allWon": true}
std::string ReportJson(const std::vector<LevelResult>& results);
// Writes it; false with `error` set when the file cannot be written.
bool WriteReport(const std::string& path, const std::vector<LevelResult>& results,
                 std::string& error);
