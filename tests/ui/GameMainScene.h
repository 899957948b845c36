// The game's own project and main scene in a test world, saving into a
// folder of its own, on a screen of a given size and safe area; with lookups
// of the canvas's objects and a finger tap on them.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ProjectFile.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Haptics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SocialClient.h"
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
        std::string error;
        ASSERT_TRUE(LoadProject(world.world(), "project.json", error)) << error;
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dir_, &error);
        ASSERT_NE(store, nullptr) << error;
        world->AddSystem(std::move(store));
        world->AddSystem(std::make_unique<AnalyticsClient>());
        world->AddSystem(std::make_unique<SocialClient>());
        world->AddSystem(Audio::CreateNull());
        world->AddSystem(Haptics::CreateRecording());
        UiScreen& s = UiEventSystem::Ensure(world.world()).screen;
        s.width = screen.width;
        s.height = screen.height;
        s.safeTop = screen.safeTop;
        s.safeBottom = screen.safeBottom;
        ASSERT_NE(world.LoadFile("scenes/main.json"), nullptr);
    }
    ~GameMainScene() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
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
