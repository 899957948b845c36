#include "levelgen/GeneratedLevels.h"

#include "levelgen/LevelGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/ProjectFile.h"

#include <charconv>
#include <filesystem>
#include <memory>

namespace {

constexpr std::string_view kPrefix = "generated/level";

struct Trial {
    int number = 0;
    uint64_t candidate = 0;
};
Trial g_trial;

// The table with the trial's level in it.
void AddTrial(std::vector<AdmittedLevel>& table, int first) {
    if (g_trial.number < first) return;
    if (table.empty()) table.push_back({.level = first});
    while (table.back().level < g_trial.number)
        table.push_back({.level = table.back().level + 1});
    AdmittedLevel& e = table[size_t(g_trial.number - table.front().level)];
    e.candidate = g_trial.candidate;
    e.hash.clear();
}

} // namespace

void TryCandidate(int number, uint64_t candidate) {
    g_trial = {number, candidate};
}

std::string GeneratedLevelPath(int number) {
    return std::string(kPrefix) + std::to_string(number);
}

int GeneratedLevelNumber(const std::string& path) {
    if (path.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    int n = 0;
    const char* first = path.data() + kPrefix.size();
    const char* last = path.data() + path.size();
    auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc() && end == last && first != last && *first != '0' && n > 0 ? n : 0;
}

bool LoadLevelTable(const std::string& assetsDir, std::vector<AdmittedLevel>& out,
                    std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(assetsDir) / kLevelTableFile, ec)) {
        out.clear();
        return true;
    }
    std::string text, why;
    if (!ReadAssetText(assetsDir, kLevelTableFile, text, why)) {
        error = std::string(kLevelTableFile) + ": " + why;
        return false;
    }
    LoadError failed;
    if (!ReadLevelTable(text, kLevelTableFile, out, failed)) {
        error = failed.ToString();
        return false;
    }
    return true;
}

bool LoadGameProject(World& world, std::string& error, JsonDocument* document) {
    if (!LoadProject(world, "project.json", error, document)) return false;
    auto table = std::make_shared<std::vector<AdmittedLevel>>();
    if (!LoadLevelTable(world.assetsDir(), *table, error)) return false;
    SceneManager& scenes = world.scenes();
    const int next = scenes.sceneCountInBuildSettings();
    AddTrial(*table, next);
    if (table->empty()) return true;
    // The generator's data is read now, so that a broken file stops the start.
    LevelGenData data;
    if (!LoadLevelGenData(world.assetsDir(), data, error)) return false;
    if (table->front().level != next) {
        error = std::string(kLevelTableFile) + ": /levels/0/level: the table starts at level " +
                std::to_string(table->front().level) + ", the project lists " +
                std::to_string(next - 1) + " levels";
        return false;
    }
    std::vector<std::string> list;
    for (int i = 0; i < next; ++i)
        list.push_back(scenes.ScenePathAt(i));
    for (const AdmittedLevel& e : *table)
        list.push_back(GeneratedLevelPath(e.level));
    scenes.SetSceneList(std::move(list));
    const std::string assets = world.assetsDir();
    const int first = next;
    scenes.SetSceneSource(
        {[first, table](const std::string& path) {
             const int n = GeneratedLevelNumber(path);
             return n >= first && n < first + int(table->size());
         },
         [assets, first, table](const std::string& path, std::string& text, std::string& error) {
             const AdmittedLevel& e = (*table)[size_t(GeneratedLevelNumber(path) - first)];
             // The curve and the pieces are read each time: a designer's edit
             // shows in the next load.
             if (!GenerateLevelDocument(assets, e.level, e.candidate, text, error)) return false;
             if (!e.hash.empty() && DocumentHash(text) != e.hash)
                 Log::Warning(path +
                              ": the generator now makes another level than the one "
                              "admitted (hash " +
                              DocumentHash(text) + ", admitted " + e.hash +
                              "): run volley --generate-levels again");
             return true;
         }});
    return true;
}
