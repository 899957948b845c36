#include "bot/LevelReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

std::string ReportJson(const std::vector<LevelResult>& results) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    bool allWon = !results.empty();
    for (const LevelResult& r : results) {
        nlohmann::ordered_json l;
        l["level"] = r.level;
        l["won"] = r.won;
        l["shots"] = r.shots;
        l["arrowsLeft"] = r.arrowsLeft;
        l["enemiesKilled"] = r.enemiesKilled;
        l["gameSeconds"] = std::round(r.gameSeconds * 1000) / 1000;
        l["frames"] = r.frames;
        l["wallSeconds"] = std::round(r.wallSeconds * 1000) / 1000;
        if (!r.note.empty()) l["note"] = r.note;
        levels.push_back(l);
        allWon = allWon && r.won;
    }
    nlohmann::ordered_json doc;
    doc["levels"] = levels;
    doc["allWon"] = allWon;
    return doc.dump(2) + "\n";
}

bool WriteReport(const std::string& path, const std::vector<LevelResult>& results,
                 std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << ReportJson(results);
    if (!file) {
        error = path + ": cannot write the report";
        return false;
    }
    return true;
}
