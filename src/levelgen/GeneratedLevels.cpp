/*
 * Extends the project's scene list with generated levels and installs the callbacks that make
 * their documents on demand. LoadGameProject reads the project, then the level table, mixes in a
 * trial level if one is set, and cuts the table at its first gap before listing it. The callbacks
 * share that trimmed table and find an entry by its distance from the first generated number, so
 * the table must stay free of gaps. TryCandidate only sets a global that LoadGameProject reads, so
 * it has to be called before the load.
 */
#include "levelgen/GeneratedLevels.h"

#include "levelgen/LevelGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/ProjectFile.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr std::string_view kPrefix = "generated/level";

// Number 0 lies below the first generated level of any project that has a scene, so the default
// means no trial.
struct Trial {
    int number = 0;
    uint64_t candidate = 0;
};
Trial g_trial;

// The table with the trial's level in it, and every level before it.
void AddTrial(std::vector<AdmittedLevel>& table, int first) {
    if (g_trial.number < first) return;
    // The map sorts the entries by level and keeps one per level, which the gap check in
    // LoadGameProject depends on.
    std::map<int, AdmittedLevel> byLevel;
    for (const AdmittedLevel& e : table)
        byLevel[e.level] = e;
    // try_emplace leaves admitted entries alone and fills only the holes. With first 13, a table
    // of 13 and 15 and trial 16, level 14 is added as candidate 0.
    for (int n = first; n <= g_trial.number; ++n)
        byLevel.try_emplace(n, AdmittedLevel{.level = n});
    // Replaces the entry whole, so the hash of an admitted candidate is not held against the
    // trial's document.
    byLevel[g_trial.number] = {.level = g_trial.number, .candidate = g_trial.candidate};
    table.clear();
    for (const auto& [n, e] : byLevel)
        table.push_back(e);
}

} // namespace

void TryCandidate(int number, uint64_t candidate) {
    g_trial = {number, candidate};
}

std::string GeneratedLevelPath(int number) {
    return std::string(kPrefix) + std::to_string(number);
}

// Accepts exactly what GeneratedLevelPath writes for a positive number: "generated/level13" gives
// 13, while a leading zero, a sign, trailing text, no digits or a number too big for int gives 0.
// The test for no digits comes before the first one is read.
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
    // This overload reports trouble through `ec` instead of throwing, and a lookup that fails
    // counts as no table.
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
    // With no generated levels the project's own list stands, and the generator's data files are
    // not needed.
    if (table->empty()) return true;
    // The generator's data is read now, so that a broken file stops the start.
    LevelGenData data;
    if (!LoadLevelGenData(world.assetsDir(), data, error)) return false;
    // Numbers below `next` belong to the project's scenes: with 13 scenes those are 0 to 12, so a
    // table starting at 12 is refused.
    if (table->front().level < next) {
        error = std::string(kLevelTableFile) + ": /levels/0/level: the table starts at level " +
                std::to_string(table->front().level) + ", and the project has levels up to " +
                std::to_string(next - 1) + " of its own";
        return false;
    }
    // The game plays levels one after another: a gap in the table ends the list.
    size_t listed = 0;
    // Counts the unbroken run from `next`. With next 13 and levels 13, 14 and 16, `listed` ends at
    // 2, the warning names 15, and 16 is dropped.
    while (listed < table->size() && (*table)[listed].level == next + int(listed))
        ++listed;
    if (listed < table->size())
        Log::Warning(std::string(kLevelTableFile) + ": level " +
                     std::to_string(next + int(listed)) +
                     " is not admitted: the levels after it are left out");
    table->resize(listed);
    // Level N ends up at index N of the list, because the `next` own scenes fill the places before
    // the first generated one.
    std::vector<std::string> list;
    for (int i = 0; i < next; ++i)
        list.push_back(scenes.ScenePathAt(i));
    for (const AdmittedLevel& e : *table)
        list.push_back(GeneratedLevelPath(e.level));
    scenes.SetSceneList(std::move(list));
    // The callbacks outlive this call, so they hold copies of the folder and the first number and
    // a share of the table.
    const std::string assets = world.assetsDir();
    const int first = next;
    scenes.SetSceneSource(
        {[first, table](const std::string& path) {
             const int n = GeneratedLevelNumber(path);
             return n >= first && n < first + int(table->size());
         },
         [assets, first, table](const std::string& path, std::string& text, std::string& error) {
             // The index is not checked here: the path must be one the first callback accepts.
             const AdmittedLevel& e = (*table)[size_t(GeneratedLevelNumber(path) - first)];
             // The curve and the pieces are read each time: a designer's edit
             // shows in the next load.
             if (!GenerateLevelDocument(assets, e.level, e.candidate, text, error)) return false;
             // A differing hash only warns; the newly made level is still handed over.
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
