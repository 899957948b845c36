// What --autoplay, --record, --replay and --state-hash add to a run, in the
// order the program calls it: before the engine's systems, around the main
// scene's load, each frame (done), and at the end (Finish).
#pragma once

#include "bot/Autoplay.h"
#include "bot/Recording.h"
#include "bot/StateHash.h"

#include <memory>
#include <optional>
#include <string>

struct SessionSettings {
    bool autoplay = false;
    int firstLevel = -1, lastLevel = -1; // the bot's levels; -1: from the saved level on, no end
    std::string reportFile;
    std::string recordFile;
    int stateHashEvery = 0;
    uint64_t seed = 1;
    double dt = 1.0 / 60;
};

class RunSession {
public:
    explicit RunSession(SessionSettings settings) : settings_(std::move(settings)) {}

    // Adds the recorder and the bot: their input must come before the input
    // script's and before the UI routes the pointer.
    void InstallFirst(World& world);
    // With the store open and before the main scene loads: keeps the data
    // folder's starting document for the recording, or puts the recorded
    // one in place for a replay. False with `error` set when there is no store.
    bool PrepareStore(World& world, const std::optional<RecordingHeader>& replay,
                      std::string& error);
    // After the main scene has loaded and the starting level is set.
    void Started(World& world);
    // Before and after a window's event reaches the input: records what it changed.
    InputSnapshot BeforeWindowEvent(World& world) const;
    void AfterWindowEvent(World& world, const InputSnapshot& before) const;
    // The bot has played its levels: the run can end.
    bool done() const { return bot_ && bot_->finished(); }
    // Prints the last hash, writes the report and the recording; returns the
    // exit status (the bot's verdict when it played, else `status`).
    int Finish(World& world, int status);

private:
    SessionSettings settings_;
    InputRecorder* recorder_ = nullptr;
    Autoplay* bot_ = nullptr;
    StateHashPrinter* hashes_ = nullptr;
    RecordingHeader header_;
};

// A fresh folder for a replay's saved data when none was given, so a replay
// never overwrites the player's progress. Empty when none can be made.
std::string MakeReplayDataFolder();
