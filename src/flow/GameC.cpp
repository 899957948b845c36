/*
 * Drives the level cycle through events: loading a level raises the start event, which the levels
 * controller listens to, and the controller's answer comes back as loaded or failed. Two flags
 * hold the result of the current attempt and decide whether an end or a continue is accepted. The
 * save data supplies the level number throughout.
 */
#include "flow/GameC.h"

#include "flow/AnalyticsHelper.h"
#include "flow/LevelsController.h"
#include "kit/CoroutineTemplate.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using Kestrel::Analytics::AnalyticsHelper;

void GameC::OnStart() {
    if (LevelsController* levels = LevelsController::Instance()) {
        levels->OnLevelLoaded.Add([this] { InvokeOnLevelLoaded(); }, this);
        levels->OnLevelLoadFailed.Add(
            [this](std::string error) {
                levelLoadError_ = error;
                OnLevelLoadFailed.Invoke(error);
            },
            this);
    }
    Application::SetTargetFrameRate(60);
    // The extra frame lets other objects subscribe in their own start step before the first events
    // are raised.
    startUp_ = CoroutineTemplate::DoAfterNextFrameCoroutine(*this, [this] { OnInit(); });
}

void GameC::OnInit() {
    OnInitComplite.Invoke();
    AnalyticsHelper::Init();
    LoadLevel();
}

void GameC::LoadLevel() {
    SaveLoadData* data = SLS::Data();
    if (!data) {
        Log::Error("GameC: no save system, so there is no level number to load", this);
        return;
    }
    // Runs before the load, so the number NextLevel has just raised is in this save.
    SLS::Save();
    levelEnded_ = false;
    levelLoadError_.clear();
    // Read before the controller handles the event, so listeners get the number from before any
    // skip.
    int level = data->Game.Level.Value();
    AnalyticsHelper::StartLevel();
    OnLevelStartLoading.Invoke(level);
}

void GameC::LevelEnd(bool playerWin) {
    // The first result of an attempt stands: a boss falling while a loss is
    // already on its way must not bring up a second end screen.
    if (levelEnded_) {
        Log::Info(std::string("GameC: the level has already ended; a later ") +
                      (playerWin ? "win" : "loss") + " is ignored",
                  this);
        return;
    }
    // Set before anything is reported, so a listener that calls LevelEnd again from inside
    // OnLevelEnd is turned away by the check above.
    levelEnded_ = true;
    levelWon_ = playerWin;
    if (playerWin)
        AnalyticsHelper::CompleteLevel();
    else
        AnalyticsHelper::FailLevel();
    OnLevelEnd.Invoke(playerWin);
}

bool GameC::ContinueLevel() {
    // Refuses a running attempt as well as a won one; levelWon_ counts only while levelEnded_ is
    // set.
    if (!levelEnded_ || levelWon_) return false;
    levelEnded_ = false;
    OnLevelContinued.Invoke();
    return true;
}

void GameC::NextLevel() {
    if (SaveLoadData* data = SLS::Data()) data->Game.Level.SetValue(data->Game.Level.Value() + 1);
    LoadLevel();
}

void GameC::RestartLevel() {
    LoadLevel();
}

void GameC::InvokeOnLevelLoaded() {
    // Reads the number afresh because the controller may have moved it during the load: with 12
    // levels, 13 is announced as loading and 14 as loaded.
    SaveLoadData* data = SLS::Data();
    if (!data) return;
    OnLevelLoaded.Invoke(data->Game.Level.Value());
}
