/*
 * Reports level starts and results to the analytics client and mirrors them in the log window. A
 * start sets a per-world flag, and a completion or failure needs that flag and clears it, so a
 * result without a start is dropped. The level name comes from a stored counter of its own,
 * separate from the game's save data, which moves on after a completion.
 */
#include "flow/AnalyticsHelper.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LogWindow.h"
#include "platform/services/SocialClient.h"

namespace Kestrel::Analytics {

namespace {

// Null both when no world is current and when the world lacks the system, so callers test one
// pointer for both cases.
template <class T> T* System() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<T>() : nullptr;
}

// One green line of the analytics category in the on-screen log window.
void LogLine(const std::string& key, const std::string& value) {
    LogWindow::Add(key, value, "Analytics", Color::green());
}

void Progression(ProgressionStatus status, const std::string& levelName) {
    if (AnalyticsClient* client = System<AnalyticsClient>())
        client->ProgressionEvent(status, "Game", levelName);
}

} // namespace

void AnalyticsHelper::Init() {
    *_levelWasStarted = false;
    if (AnalyticsClient* client = System<AnalyticsClient>())
        client->Initialize();
    else
        Log::Warning("analytics: no analytics client; level events will not be reported");
    // Activation must follow initialisation: an already initialised client is activated at once,
    // otherwise the callback does it.
    if (SocialClient* social = System<SocialClient>()) {
        if (social->IsInitialized())
            social->ActivateApp();
        else
            social->Init([social] { social->ActivateApp(); });
    }
    LogLine("Init", "");
}

void AnalyticsHelper::StartLevel() {
    *_levelWasStarted = true;
    std::string name = GetCurrentLevelName();
    LogLine("StartLevel", name);
    Progression(ProgressionStatus::Start, name);
}

void AnalyticsHelper::CompleteLevel() {
    if (!*_levelWasStarted) return;
    std::string name = GetCurrentLevelName();
    LogLine("CompleteLevel", name);
    Progression(ProgressionStatus::Complete, name);
    // Comes after the report, so that completing Level_3 is sent as Level_3 and the next start as
    // Level_4. A failure leaves the counter alone, and the retry keeps the same name.
    IncrementLevel();
    *_levelWasStarted = false;
}

void AnalyticsHelper::FailLevel() {
    if (!*_levelWasStarted) return;
    std::string name = GetCurrentLevelName();
    LogLine("FailLevel", name);
    Progression(ProgressionStatus::Fail, name);
    *_levelWasStarted = false;
}

int AnalyticsHelper::GetCurrentLevelIndex() {
    KeyValueStore* store = System<KeyValueStore>();
    // Numbering starts at 1, also when there is no store to read from.
    return store ? store->GetInt(LevelKey, 1) : 1;
}

std::string AnalyticsHelper::GetCurrentLevelName() {
    return "Level_" + std::to_string(GetCurrentLevelIndex());
}

void AnalyticsHelper::IncrementLevel() {
    KeyValueStore* store = System<KeyValueStore>();
    if (!store) return;
    store->SetInt(LevelKey, GetCurrentLevelIndex() + 1);
    // Flushes at once instead of leaving the new count pending in the store.
    store->Flush();
}

} // namespace Kestrel::Analytics
