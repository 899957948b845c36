// Reload while playing, for level designers (development builds): the open
// level's file (for a generated level, the generator's curve and pieces) and
// the templates it brought in are watched; after a save the
// level is loaded afresh in place, as a restart would, at the same level
// number. A file that no longer loads leaves the running level alone and its
// error goes to the log window, which opens to show it.
#pragma once

#include "platform/core/WorldSystem.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

class LevelReloader : public WorldSystem {
public:
    // Files are looked at every `everyFrames` frames. `restart` loads the
    // level again (the game controller's restart when none is given).
    explicit LevelReloader(int everyFrames = 30, std::function<void()> restart = {});

    void EndOfFrame(World& world) override;

    int reloads() const { return reloads_; } // levels reloaded after an edit

private:
    // The loaded level of the project's list, or "" when none is.
    static std::string OpenLevel(World& world);
    // Whether the changed files all load; on the first failure, logs it.
    bool ChangesLoad(World& world, const std::string& level, bool levelChanged,
                     const std::vector<std::string>& templates);

    int everyFrames_;
    std::function<void()> restart_;
    int frame_ = 0;
    int reloads_ = 0;
    std::string level_; // the level the stamps belong to
    std::map<std::string, std::filesystem::file_time_type> stamps_;
    std::set<std::string> mainTemplates_; // loaded before any level opened
};
