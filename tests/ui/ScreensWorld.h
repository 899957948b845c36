// A headless main scene for the screen tests: the flow world's save system,
// game controller and recording level provider, the UI event system, and the
// null audio and recording haptics, so taps and sounds can be read back.
#pragma once

#include "flow/FlowWorld.h"
#include "flow/GameC.h"
#include "flow/LevelsController.h"
#include "kit/SLS.h"
#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Haptics.h"

#include <algorithm>
#include <string>
#include <vector>

// The flow world's main-scene objects, to be followed by a scene's own objects.
inline const char* kScreensFlowObjects = R"(
  {"name": "SaveLoadSystem", "behaviours": [{"type": "SaveLoadSystem"}]},
  {"name": "GameC", "behaviours": [{"type": "GameC"}]},
  {"name": "LevelsController", "behaviours": [
    {"type": "LevelsController", "levelOffset": 0},
    {"type": "FakeLevelProvider", "levelsCount": 10}]},)";

class ScreensTest : public FlowTest {
protected:
    // Makes the world, then loads `objects` (JSON objects after the flow ones);
    // a `document` is stored as the saved data first, as a earlier run left it.
    void StartScene(const std::string& objects, const std::string& document = "", int levels = 10) {
        MakeWorldWithServices(levels, std::string(R"({"objects": [)") + kScreensFlowObjects +
                                          objects + "]}");
        if (!document.empty()) ASSERT_TRUE(store->SetString("Data", document));
        ASSERT_NE(world->LoadFile("scenes/main.json"), nullptr);
    }
    void MakeWorldWithServices(int levels, const std::string& mainJson) {
        MakeWorld(levels, mainJson);
        audio = &(*world)->AddSystem(Audio::CreateNull());
        haptics = &(*world)->AddSystem(Haptics::CreateRecording());
        UiEventSystem::Ensure((*world).world());
    }

    // The object at `path` ("Canvas/Win/Content") among the main scene's roots.
    SceneObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (SceneObject* o : scenes().GetSceneAt(0)->GetRootObjects())
            if (o->name == root)
                return slash == std::string::npos ? o : o->Find(path.substr(slash + 1));
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    template <class T> T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        T* t = o ? o->GetBehaviour<T>() : nullptr;
        if (o && !t) ADD_FAILURE() << path << " has no such behaviour";
        return t;
    }

    // A finger press and release on the middle of the object at `path`, one frame each.
    void Tap(const std::string& path) {
        RectTransform* rt = Get<RectTransform>(path);
        if (!rt) return;
        Vector2 at = rt->screenRect().center();
        world->PointerDown(at);
        world->Step();
        world->PointerUp(at);
        world->Step();
    }

    // The sound effects played so far with this name.
    int Played(SoundEffect effect) const {
        const auto& p = audio->played();
        return static_cast<int>(std::count(p.begin(), p.end(), effect));
    }

    // Records every level start the controller raises.
    void RecordLoads() {
        GameC::Instance()->OnLevelStartLoading += [this](int n) { starts.push_back(n); };
    }
    // Completes the load the provider was asked for.
    void FinishLoad() { LevelsController::Instance()->levelProvider()->OnLevelLoaded.Invoke(); }

    Audio* audio = nullptr;
    Haptics* haptics = nullptr;
    std::vector<int> starts;
};
