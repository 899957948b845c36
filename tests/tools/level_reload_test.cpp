/*
 * Edits level and template files on disk while a world runs, and checks when the reloader asks for
 * a restart and what the level then contains. The fixture writes a small project to a temporary
 * folder, loads its level and adds a LevelReloader whose callback counts restarts and swaps the
 * scene. A test then writes a file, steps past the next look and examines the count, the objects
 * and the log.
 */
#include "support/TestWorld.h"
#include "tools/LevelReload.h"

#include "platform/data/ProjectFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kEvery = 10; // frames between looks at the files

// A project of its own in a temporary assets folder: a main scene and one
// level made of a plain object and a template instance.
class LevelReload : public ::testing::Test {
protected:
    // The order matters: the files must exist before the project is loaded from them, and the
    // level is running before the reloader is added.
    void SetUp() override {
        char dir[] = "/tmp/volley_reload_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        assets = dir;
        fs::create_directories(assets + "/scenes");
        fs::create_directories(assets + "/templates");
        Write("project.json", R"({"scenes": ["scenes/main.json", "scenes/level.json"]})");
        Write("scenes/main.json", R"({"objects": []})");
        Write("templates/crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
        Write("scenes/level.json", R"({"objects": [{"name": "Platform"},
            {"template": "templates/crate.json", "name": "Crate"}]})");

        w = std::make_unique<TestWorld>(1, 1.0 / 60, assets);
        std::string error;
        ASSERT_TRUE(LoadProject(w->world(), "project.json", error)) << error;
        ASSERT_NE(w->LoadFile("scenes/level.json"), nullptr);
        // The world owns the reloader and the fixture keeps only a pointer. The callback uses the
        // fixture's members, which outlive the world because TearDown destroys it first.
        reloader = &w->world().AddSystem(std::make_unique<LevelReloader>(kEvery, [this] {
            ++restarts;
            // What the game's restart does to the level: unloaded and loaded afresh.
            for (int i = 0; i < w->world().scenes().sceneCount(); ++i)
                if (Scene* s = w->world().scenes().GetSceneAt(i); s->path() == "scenes/level.json")
                    w->world().scenes().UnloadSceneAsync(s);
            w->world().scenes().LoadSceneAsync("scenes/level.json");
        }));
        // Without this baseline, a test's first edit could be taken as the starting state and go
        // unnoticed.
        w->Step(2 * kEvery); // the first look takes the files' stamps
    }

    void TearDown() override {
        // The world goes before the folder it reads its assets from.
        w.reset();
        fs::remove_all(assets);
    }

    // Writes the file and moves its stamp on, as a save in an editor would.
    void Write(const std::string& path, const std::string& text) {
        const std::string full = assets + "/" + path;
        const bool existed = fs::exists(full);
        const auto before = existed ? fs::last_write_time(full) : fs::file_time_type::clock::now();
        // The temporary stream is closed at the end of this statement, so no late flush can
        // overwrite the stamp set next.
        std::ofstream(full) << text;
        // Two quick saves could get the same time from the file system. Going one second past the
        // old stamp makes each rewrite visible as a change.
        if (existed) fs::last_write_time(full, before + std::chrono::seconds(1));
    }

    // Searches the root objects of all loaded scenes. "Crate/Lid" matches the root "Crate", which
    // is then asked for "Lid"; if that fails the search goes on with the next root. Null means
    // nothing matched.
    SceneObject* Find(const std::string& path) {
        for (int i = 0; i < w->world().scenes().sceneCount(); ++i)
            for (SceneObject* root : w->world().scenes().GetSceneAt(i)->GetRootObjects()) {
                if (root->name == path) return root;
                const std::string prefix = root->name + "/";
                if (path.rfind(prefix, 0) == 0)
                    if (SceneObject* o = root->Find(path.substr(prefix.size()))) return o;
            }
        return nullptr;
    }

    std::string assets;
    std::unique_ptr<TestWorld> w;
    LevelReloader* reloader = nullptr;
    int restarts = 0;
};

TEST_F(LevelReload, AnEditedLevelIsLoadedAfreshOnceAtTheNextLook) {
    ASSERT_EQ(Find("Marker"), nullptr);
    Write("scenes/level.json", R"({"objects": [{"name": "Platform"}, {"name": "Marker"},
        {"template": "templates/crate.json", "name": "Crate"}]})");
    // Set-up ended on a multiple of kEvery, so 9 more frames stay short of the next look and the 2
    // after them pass it.
    w->Step(kEvery - 1);
    EXPECT_EQ(restarts, 0) << "the files are looked at every " << kEvery << " frames";
    w->Step(2);
    EXPECT_EQ(restarts, 1);
    // These frames let the asynchronous load finish and also cover further looks, which must not
    // restart the level again.
    w->Step(3 * kEvery);
    EXPECT_EQ(restarts, 1) << "one edit, one reload";
    EXPECT_NE(Find("Marker"), nullptr);
    EXPECT_TRUE(w.get()->LogContains(LogLevel::Info, "reloaded scenes/level.json"));
}

TEST_F(LevelReload, AnEditedTemplateIsReadAgainForTheReloadedLevel) {
    ASSERT_NE(Find("Crate/Lid"), nullptr);
    // The level file is left alone: a change to a template it uses has to trigger the reload. Lid
    // must disappear, which shows that the template was read again and not reused from memory.
    Write("templates/crate.json", R"({"name": "Crate", "children": [{"name": "Hinge"}]})");
    w->Step(3 * kEvery);
    EXPECT_EQ(restarts, 1);
    EXPECT_NE(Find("Crate/Hinge"), nullptr);
    EXPECT_EQ(Find("Crate/Lid"), nullptr);
}

TEST_F(LevelReload, ABrokenEditKeepsTheRunningLevelAndLogsTheLoadersError) {
    // The first text is valid JSON with a position of only two numbers, the second is cut off, so
    // both a loading error and a syntax error are covered.
    for (const char* broken :
         {R"({"objects": [{"name": "Marker", "position": [0, 0]}]})", R"({"objects": [)"}) {
        SCOPED_TRACE(broken);
        Write("scenes/level.json", broken);
        w->Step(3 * kEvery);
        // The count stays at 0, so the new text must be tried before the callback runs, since the
        // callback unloads the level.
        EXPECT_EQ(restarts, 0);
        EXPECT_NE(Find("Platform"), nullptr);
        EXPECT_EQ(Find("Marker"), nullptr);
        EXPECT_TRUE(w.get()->LogContains(LogLevel::Error, "not reloaded: scenes/level.json"));
    }
    // The level file is still the cut-off text from the loop, yet the log must also name the
    // template, whose child has a number for a name.
    Write("templates/crate.json", R"({"name": "Crate", "children": [{"name": 7}]})");
    w->Step(3 * kEvery);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(w.get()->LogContains(LogLevel::Error, "not reloaded: templates/crate.json"));
}

} // namespace
