// Levels as scenes: level n is position n of the scene list, loaded beside the
// main scene (position 0, never unloaded) after every other scene is unloaded,
// so that at most one level scene is loaded at any moment.
#pragma once

#include "flow/ILevelProvider.h"
#include "platform/core/Behaviour.h"

class SceneLevelsProvider : public Behaviour, public ILevelProvider {
public:
    // Designer-set: make the new level scene the active scene once loaded.
    bool activateNewScene = false;
    // Scene list position of the level scene loaded last; -1 before the first load.
    int currentScene = -1;

    // Scenes in the scene list, less the main scene.
    int LevelsCount() const override;
    void LoadLevel(int number) override;
    // Needs an earlier LoadLevel.
    void Reload() override;

    void fields(FieldVisitor& v) override { v("activateNewScene", activateNewScene); }

private:
    Routine LoadLevelRoutine(int number);
    Routine ReloadLevelRoutine();
    Routine LoadSceneRoutine();
    Routine UnloadSceneRoutine();
    Routine UnloadScenes(int startFrom);
    // Reload whatever scene is loaded at load position 1 by its path; nothing
    // in the game starts these, they serve scenes opened for testing.
    Routine LoadTestSceneRoutine();
    Routine ReloadTestSceneRoutine();

    void ActivateLevelScene();
    // Tells the controller how the load just made went.
    void Announce();

    std::string loadError_; // why the last level load failed; "" when it loaded
};
