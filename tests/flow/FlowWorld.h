// A headless world for the game-flow tests: its own assets folder with a scene
// list (a main scene and `levels` level scenes), a key-value store in that
// folder, the analytics and social clients, and the behaviour types of the
// game's main scene.
#pragma once

#include "flow/ILevelProvider.h"
#include "platform/core/BehaviourType.h"
#include "platform/core/Scene.h"
#include "platform/render/Render.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A provider that only records what it is asked; the test says when a load is done.
class FakeLevelProvider : public Behaviour, public ILevelProvider {
public:
    int levelsCount = 10;
    std::vector<int> loads;
    int reloads = 0;

    int LevelsCount() const override { return levelsCount; }
    void LoadLevel(int number) override { loads.push_back(number); }
    void Reload() override { ++reloads; }
    void fields(FieldVisitor& v) override { v("levelsCount", levelsCount); }
};

struct AnalyticsRow {
    std::string status, progression1, progression2;
    bool operator==(const AnalyticsRow&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const AnalyticsRow& r) {
    return os << r.status << " " << r.progression1 << " " << r.progression2;
}

// The queued analytics events of the store file at `path`, as another reader sees them.
inline std::vector<AnalyticsRow> ReadAnalyticsRows(const std::string& path) {
    std::vector<AnalyticsRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT status, progression1, progression2 FROM analytics_events "
                           "ORDER BY id",
                           -1, &st, nullptr) == SQLITE_OK) {
        auto text = [&](int i) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({text(0), text(1), text(2)});
    } else {
        ADD_FAILURE() << "no analytics_events table: " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The game's main scene with a FakeLevelProvider instead of the scene provider.
inline const char* kFakeMainScene = R"({"objects": [
  {"name": "SaveLoadSystem", "behaviours": [{"type": "SaveLoadSystem"}]},
  {"name": "GameC", "behaviours": [{"type": "GameC"}]},
  {"name": "LevelsController", "behaviours": [
    {"type": "LevelsController", "levelOffset": 0},
    {"type": "FakeLevelProvider", "levelsCount": 10}]}
]})";

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        BehaviourTypes::Register<FakeLevelProvider>("FakeLevelProvider");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volley-flow-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dir);
    }

    // Writes scenes/main.json (`mainJson`) and scenes/level1..N.json, then makes
    // the world with that scene list, a store and the clients.
    void MakeWorld(int levels, const std::string& mainJson) {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(dir) / "scenes");
        std::ofstream(fs::path(dir) / "scenes" / "main.json") << mainJson;
        std::vector<std::string> list{"scenes/main.json"};
        for (int i = 1; i <= levels; ++i) {
            std::string name = "level" + std::to_string(i);
            std::ofstream(fs::path(dir) / "scenes" / (name + ".json"))
                << R"({"objects": [{"name": ")" << name << R"("}]})";
            list.push_back("scenes/" + name + ".json");
        }
        world = std::make_unique<TestWorld>(1, 1.0 / 60, dir);
        (*world)->scenes().SetSceneList(list);
        std::string error;
        auto opened = KeyValueStore::Open(dir + "/data", &error);
        ASSERT_NE(opened, nullptr) << error;
        store = &(*world)->AddSystem(std::move(opened));
        (*world)->AddSystem(std::make_unique<AnalyticsClient>());
        social = &(*world)->AddSystem(std::make_unique<SocialClient>());
    }
    // Makes the world and loads its main scene.
    void Start(int levels, const std::string& mainJson = kFakeMainScene) {
        MakeWorld(levels, mainJson);
        ASSERT_NE(world->LoadFile("scenes/main.json"), nullptr);
    }

    std::vector<AnalyticsRow> Rows() const { return ReadAnalyticsRows(store->path()); }
    SceneManager& scenes() { return (*world)->scenes(); }
    // Names of the loaded scenes after the main scene, in load order.
    std::vector<std::string> LevelScenes() {
        std::vector<std::string> names;
        for (int i = 1; i < scenes().sceneCount(); ++i)
            names.push_back(scenes().GetSceneAt(i)->name());
        return names;
    }

    std::string dir;
    std::unique_ptr<TestWorld> world;
    KeyValueStore* store = nullptr;
    SocialClient* social = nullptr;
};
