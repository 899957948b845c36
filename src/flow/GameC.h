// The game controller: starts the game one frame after its first frame, owns
// the four level events and offers the moves of the level cycle.
#pragma once

#include "kit/CoroutineItem.h"
#include "kit/MonoSingleton.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

class GameC : public MonoSingleton<GameC> {
public:
    // Once, one frame after the controller's first frame, before the first level loads.
    Event<> OnInitComplite;
    // The stored level number, each time a level starts loading.
    Event<int> OnLevelStartLoading;
    // The stored level number (after any skip), each time a level has loaded.
    Event<int> OnLevelLoaded;
    // True when the player won, each time LevelEnd is called.
    Event<bool> OnLevelEnd;
    // The loader's error, each time a level's scene did not load.
    Event<std::string> OnLevelLoadFailed;
    // Each time a lost attempt goes on (a second chance, see ContinueLevel).
    Event<> OnLevelContinued;

    // Why the level last asked for did not load; "" while it is loading or loaded.
    const std::string& levelLoadError() const { return levelLoadError_; }

    // Writes the save, reports the start and loads the level the stored number points to.
    void LoadLevel();
    // Reports the outcome and raises OnLevelEnd, once per attempt: a later result
    // before the next LoadLevel is ignored with a log line.
    void LevelEnd(bool playerWin);
    // A lost attempt goes on where it stood: its result is withdrawn, so the
    // attempt can end again, and OnLevelContinued is raised. False (nothing
    // done) unless the attempt has ended in a loss.
    bool ContinueLevel();
    // One level further, then LoadLevel.
    void NextLevel();
    // The same level again, loaded afresh.
    void RestartLevel();

protected:
    void OnStart() override;

private:
    void InvokeOnLevelLoaded();
    void OnInit();

    std::shared_ptr<CoroutineItem> startUp_;
    bool levelEnded_ = false; // this attempt has its result
    bool levelWon_ = false;   // and that result was a win
    std::string levelLoadError_;
};
