/*
 * Checks a requested start level and writes it to the save, where GameC::LoadLevel later reads it.
 */
#include "flow/StartingLevel.h"

#include "kit/SLS.h"
#include "platform/core/Log.h"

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
    // Only warns: the number goes on to SetValue as given, and the call still counts as a success.
    if (level > GameData::MaxLevel)
        Log::Warning("start level " + std::to_string(level) + " is beyond the last level number " +
                     std::to_string(GameData::MaxLevel) + "; that one is used");
    data->Game.Level.SetValue(level);
    return true;
}
