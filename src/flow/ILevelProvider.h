// What the levels controller asks of whatever loads the levels: how many there
// are, load one by number, reload the current one, and say when it is done.
#pragma once

#include "platform/core/Event.h"

#include <string>

class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;

    // Raised when a load or reload asked for through LoadLevel or Reload is complete.
    Event<> OnLevelLoaded;
    // Raised instead, with the loader's error, when the level's scene did not load.
    Event<std::string> OnLevelLoadFailed;

    // Levels are numbered 1 to LevelsCount.
    virtual int LevelsCount() const = 0;
    // Unloads the current level and loads level `number`; returns at once.
    virtual void LoadLevel(int number) = 0;
    // Unloads and loads again the current level; returns at once.
    virtual void Reload() = 0;
};
