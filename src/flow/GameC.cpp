#include "flow/GameC.h"

#include "flow/AnalyticsHelper.h"
#include "flow/LevelsController.h"
#include "kit/CoroutineTemplate.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using Kestrel::Analytics::AnalyticsHelper;

void GameC::OnStart() {
    if (LevelsController* levels = LevelsController::Instance())
        levels->OnLevelLoaded.Add([this] { InvokeOnLevelLoaded(); }, this);
    Application::SetTargetFrameRate(60);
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
    SLS::Save();
    int level = data->Game.Level.Value();
    AnalyticsHelper::StartLevel();
    OnLevelStartLoading.Invoke(level);
}

void GameC::LevelEnd(bool playerWin) {
    if (playerWin)
        AnalyticsHelper::CompleteLevel();
    else
        AnalyticsHelper::FailLevel();
    OnLevelEnd.Invoke(playerWin);
}

void GameC::NextLevel() {
    if (SaveLoadData* data = SLS::Data()) data->Game.Level.SetValue(data->Game.Level.Value() + 1);
    LoadLevel();
}

void GameC::RestartLevel() {
    LoadLevel();
}

void GameC::InvokeOnLevelLoaded() {
    SaveLoadData* data = SLS::Data();
    if (!data) return;
    OnLevelLoaded.Invoke(data->Game.Level.Value());
}
