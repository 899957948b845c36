/*
 * Loads levels as additive scenes beside the scene at index 0, which stays loaded. A load or
 * reload is a routine that unloads, loads, waits a frame and then announces the result.
 * currentScene carries the level between these steps, and loadError_ carries the outcome from the
 * load to the announcement.
 */
#include "flow/SceneLevelsProvider.h"

#include "platform/core/AsyncOperation.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <string>

namespace {

// Captures its own copy of the operation, so the condition does not refer to a caller's local
// while the routine waits.
ConditionAwaiter Done(AsyncOperation op) {
    return WaitUntil([op] { return op.isDone(); });
}

} // namespace

int SceneLevelsProvider::LevelsCount() const {
    // Build index 0 is not counted as a level, so level numbers are build indices from 1 up.
    return world().scenes().sceneCountInBuildSettings() - 1;
}

void SceneLevelsProvider::LoadLevel(int number) {
    StartRoutine(LoadLevelRoutine(number));
}

void SceneLevelsProvider::Reload() {
    // A negative index marks that no level has been asked for yet, leaving nothing to reload.
    if (currentScene < 0) {
        Log::Error("SceneLevelsProvider: Reload before any level was loaded", this);
        return;
    }
    StartRoutine(ReloadLevelRoutine());
}

Routine SceneLevelsProvider::LoadLevelRoutine(int number) {
    co_await UnloadScenes(1);
    // Changed once the old scenes have been dealt with; LoadSceneRoutine takes the scene to load
    // from here.
    currentScene = number;
    co_await LoadSceneRoutine();
    co_await NextFrame();
    Announce();
}

Routine SceneLevelsProvider::ReloadLevelRoutine() {
    co_await UnloadSceneRoutine();
    co_await LoadSceneRoutine();
    co_await NextFrame();
    Announce();
}

// An empty loadError_ means success, so one load ends in exactly one of the two events.
void SceneLevelsProvider::Announce() {
    if (loadError_.empty())
        OnLevelLoaded.Invoke();
    else
        OnLevelLoadFailed.Invoke(loadError_);
}

Routine SceneLevelsProvider::LoadSceneRoutine() {
    AsyncOperation load = world().scenes().LoadSceneAsync(currentScene, LoadSceneMode::Additive);
    co_await Done(load);
    // Clears the error of an earlier attempt, which would otherwise make a successful load be
    // announced as failed.
    loadError_.clear();
    if (load.failed()) {
        loadError_ = load.error();
        Log::Error("SceneLevelsProvider: level scene " + std::to_string(currentScene) +
                       " did not load: " + load.error(),
                   this);
    }
    ActivateLevelScene();
}

Routine SceneLevelsProvider::UnloadSceneRoutine() {
    // Keeps scene 0 from being unloaded as if it were a level.
    if (currentScene <= 0) co_return;
    co_await Done(world().scenes().UnloadSceneAsync(currentScene));
}

Routine SceneLevelsProvider::UnloadScenes(int startFrom) {
    SceneManager& scenes = world().scenes();
    while (scenes.sceneCount() > startFrom) {
        // The index stays the same because the later scenes move down as one is removed: from
        // three scenes with startFrom 1, index 1 is unloaded twice.
        AsyncOperation unload = scenes.UnloadSceneAsync(scenes.GetSceneAt(startFrom));
        co_await Done(unload);
        if (unload.failed()) {
            Log::Error("SceneLevelsProvider: a scene could not be unloaded: " + unload.error(),
                       this);
            // The scene count does not drop after a failure, so going on would try the same scene
            // forever.
            co_return;
        }
    }
}

Routine SceneLevelsProvider::LoadTestSceneRoutine() {
    // Keeps two scenes: the one at index 0 and the scene under test at index 1.
    co_await UnloadScenes(2);
    co_await ReloadTestSceneRoutine();
}

Routine SceneLevelsProvider::ReloadTestSceneRoutine() {
    SceneManager& scenes = world().scenes();
    if (scenes.sceneCount() < 2) co_return;
    // Copied before the unload, since the scene object cannot be asked for its path afterwards.
    std::string path = scenes.GetSceneAt(1)->path();
    co_await Done(scenes.UnloadSceneAsync(path));
    co_await Done(scenes.LoadSceneAsync(path, LoadSceneMode::Additive));
    ActivateLevelScene();
    co_await NextFrame();
}

void SceneLevelsProvider::ActivateLevelScene() {
    SceneManager& scenes = world().scenes();
    // After a failed load there may be no scene at index 1, hence the count check.
    if (activateNewScene && scenes.sceneCount() > 1) scenes.SetActiveScene(scenes.GetSceneAt(1));
}
