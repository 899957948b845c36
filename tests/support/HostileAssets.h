// A scratch copy of the game's assets folder whose project lists the main
// scene and the test's own level files, for running the game binary
// (`--assets DIR`) on levels that must not ship.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// A small playable level of the game's own templates: one platform of 3 x 2
// enemies behind a x2 gate, then the finish.
inline const std::string kSmallLevel = R"({"objects": [
  {"template": "templates/level/theme_meadow.json"},
  {"id": "rig", "template": "templates/level/rig.json", "set": {
    "Supply:ArrowManager": {"arrowsAmount": 12},
    "Player:PlayerMove": {"shootPoints": [{"ref": "rig/Start Pad/Start Point"},
      {"ref": "finish/Final Platform/Shoot Point"}]},
    "Player/Bow:Bow": {"finalBooster": {"ref": "finish/Final Gate"},
      "fire": {"ref": "finish/Finish Fire"}, "finalBoosterMultiplier": 3}}},
  {"id": "platforms", "template": "templates/arena/platform_manager.json", "set": {
    "PlatformManager": {"allPlatforms": [{"ref": "c1a", "component": "Platform"}],
      "multiplierCircles": [{"ref": "c1g/Multipliers/x2/Circle"}, {"ref": "finish/Final Gate/Circle"}]}},
    "children": [
      {"id": "c1", "template": "templates/arena/platform_cluster.json", "name": "Cluster 1",
       "set": {"PlatformCluster": {"platforms": [{"ref": "c1a"}],
         "boosters": {"ref": "c1g", "component": "BoosterManager"}}},
       "children": [
         {"id": "c1a", "template": "templates/arena/platform.json", "position": [0, 0, 24],
          "set": {"Enemies:EnemySpawner": {"enemiesInRow": 3, "enemiesInLine": 2}}},
         {"id": "c1g", "template": "templates/archery/gate_group.json", "children": [
           {"name": "Multipliers", "children": [
             {"template": "templates/archery/multiplier_gate.json", "name": "x2", "position": [-1, 5.8, 12]}]}]}]}]},
  {"id": "finish", "template": "templates/level/finish.json", "position": [0, 0, 50]}
]})";

class HostileAssets {
public:
    // `levels` are the texts of levels 1, 2, ...; they are kept as scenes/hostileN.json.
    explicit HostileAssets(const std::vector<std::string>& levels) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "volley-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        root_ = pattern;
        fs::copy(VOLLEY_ASSETS_DIR, assets(), fs::copy_options::recursive);
        std::string scenes = R"("scenes/main.json")";
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string name = "scenes/hostile" + std::to_string(i + 1) + ".json";
            std::ofstream(assets() + "/" + name) << levels[i];
            scenes += ", \"" + name + "\"";
        }
        // The project's other sections stay; its scene list becomes ours.
        std::ifstream in(assets() + "/project.json");
        std::string project((std::istreambuf_iterator<char>(in)), {});
        const size_t open = project.find("\"scenes\"");
        const size_t start = project.find('[', open);
        const size_t end = project.find(']', start);
        project.replace(start, end - start + 1, "[" + scenes + "]");
        std::ofstream(assets() + "/project.json") << project;
    }
    ~HostileAssets() {
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }
    HostileAssets(const HostileAssets&) = delete;
    HostileAssets& operator=(const HostileAssets&) = delete;

    bool ok() const { return !root_.empty(); }
    std::string assets() const { return root_ + "/assets"; }
    // A path in the scratch folder beside the assets.
    std::string Path(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};
