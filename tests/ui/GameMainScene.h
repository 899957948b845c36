// The game's own project, systems and main scene in a test world, saving
// into a folder of its own, on a screen of a given size and safe area; with lookups
// of the canvas's objects and a finger tap on them.
#pragma once

#include "app/Engine.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "flow/StartingLevel.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Json.h"
#include "platform/data/ProjectFile.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// A phone or tablet screen: pixels and the insets its notch and home bar take.
struct TestScreen {
    const char* name;
    int width, height;
    float safeTop, safeBottom;
};

inline const TestScreen kPhone{"phone 720x1280", 720, 1280, 0, 0};
inline const TestScreen kTallPhone{"tall phone 1080x2340", 1080, 2340, 132, 102};
inline const TestScreen kTablet{"tablet 1536x2048", 1536, 2048, 0, 40};

class GameMainScene {
public:
    // Opens the project and the main scene in `world`; failures fail the test.
    void Open(TestWorld& world, const TestScreen& screen) {
        world_ = &world;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volley-screens-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The systems of a headless run of the game, saving into `dir_`.
        Options options;
        options.headless = true;
        options.dataDir = dir_;
        options.safeTop = screen.safeTop;
        options.safeBottom = screen.safeBottom;
        std::string error;
        JsonDocument project;
        ASSERT_TRUE(LoadProject(world.world(), "project.json", error, &project)) << error;
        ASSERT_TRUE(InstallSystems(world.world(), options, project.root(), error)) << error;
        UiScreen& s = UiEventSystem::Ensure(world.world()).screen;
        s.width = screen.width;
        s.height = screen.height;
        ASSERT_NE(world.LoadFile("scenes/main.json"), nullptr);
    }
    ~GameMainScene() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Starts level `level` through the game's own flow and steps until it has
    // loaded (at most 200 frames); false when it did not.
    bool StartLevel(int level) {
        if (!SetStartLevel(level)) return false;
        for (int frame = 0; frame < 200 && !(PlatformManager::instance && PlayerMove::instance);
             ++frame)
            world_->Step();
        return PlatformManager::instance && PlayerMove::instance;
    }

    // The object at `path` below the main scene's canvas ("Safe Area/HUD").
    SceneObject* Find(const std::string& path) const {
        for (SceneObject* root : world_->world().scenes().GetSceneAt(0)->GetRootObjects())
            if (root->name == "Canvas")
                if (SceneObject* o = root->Find(path)) return o;
        ADD_FAILURE() << "no object Canvas/" << path;
        return nullptr;
    }
    UiRect Rect(const std::string& path) const {
        SceneObject* o = Find(path);
        RectTransform* rt = o ? o->GetBehaviour<RectTransform>() : nullptr;
        return rt ? rt->screenRect() : UiRect{};
    }
    // A finger press and release on the middle of the object at `path`, one frame each.
    void Tap(const std::string& path) {
        const Vector2 at = Rect(path).center();
        world_->PointerDown(at);
        world_->Step();
        world_->PointerUp(at);
        world_->Step();
    }

private:
    TestWorld* world_ = nullptr;
    std::string dir_;
};
