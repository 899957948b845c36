#include "flow/StartingLevel.h"

#include "flow/AnalyticsHelper.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

#include <algorithm>

#include <string>

bool SetStartLevel(int level) {
    if (level < 1) {
        Log::Error("start level " + std::to_string(level) + " is below 1; ignored");
        return false;
    }
    SaveLoadData* data = SLS::Data();
    if (!data) {
        Log::Error("no save system in the main scene; the start level is ignored");
        return false;
    }
    if (level > GameData::MaxLevel)
        Log::Warning("start level " + std::to_string(level) + " is beyond the last level number " +
                     std::to_string(GameData::MaxLevel) + "; that one is used");
    data->Game.Level.SetValue(level);
    // The analytics name levels by their own count; it starts here too, so
    // that the first level start reports the level played.
    World* world = World::CurrentOrNull();
    if (KeyValueStore* store = world ? world->GetSystem<KeyValueStore>() : nullptr)
        store->SetInt(Kestrel::Analytics::AnalyticsHelper::LevelKey,
                      std::min(level, GameData::MaxLevel));
    return true;
}
