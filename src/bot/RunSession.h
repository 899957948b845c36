// What --autoplay, --record, --replay and --state-hash add to a run, in the
// order the program calls it: before the engine's systems, around the main
// scene's load, each frame (NextStep, done), and at the end (Finish).
#pragma once

#include "bot/Autoplay.h"
#include "bot/Recording.h"
#include "bot/StateHash.h"

#include <memory>

struct UiScreen;
#include <optional>
#include <string>

struct SessionSettings {
    bool autoplay = false;
    int firstLevel = -1, lastLevel = -1; // the bot's levels; -1: from the saved level on, no end
    std::string reportFile;
    std::string recordFile;
    int stateHashEvery = 0;
    uint64_t seed = 1;
    std::optional<Skill> skill;      // the bot's skill; none: the expert
    int safeTop = 0, safeBottom = 0; // pixels the UI keeps clear
    std::string levelScenes;         // "A,B": the scenes played as levels; "": the project's
    // The run keeps its recording to save at any time (the browser's play).
    bool keepRecording = false;
    // A replay's recording, which decides the time steps and, headless, the screen.
    std::optional<RecordingHeader> replay;
};

class RunSession {
public:
    explicit RunSession(SessionSettings settings);

    // Adds the recorder and the bot: their input must come before the input
    // script's and before the UI routes the pointer. A headless replay lays
    // the UI and the camera out on the recorded screen.
    void InstallFirst(World& world, bool headless);
    // With the store open and before the main scene loads: keeps the data
    // folder's starting document for the recording, or puts the recorded
    // one in place for a replay. False with `error` set when there is no store.
    bool PrepareStore(World& world, std::string& error);
    // The window's drawable, which the UI is laid out on (headless: 720 x 1280).
    void SetScreen(int width, int height);
    // Before a windowed frame: the screen and safe area it is laid out on,
    // kept for the recording where they changed.
    void NoteScreen(World& world, const UiScreen& screen);
    // After the main scene has loaded and the starting level is set.
    void Started(World& world);
    // The time step of the frame about to run: the recorded one in a replay,
    // else `wanted`; kept for the recording.
    double NextStep(World& world, double wanted);
    // Before and after a window's event reaches the input: records what it changed.
    InputSnapshot BeforeWindowEvent(World& world) const;
    void AfterWindowEvent(World& world, const InputSnapshot& before) const;
    // A recording decides this run's input: the window's own events do not reach the game.
    bool replaying() const { return settings_.replay.has_value(); }
    // The bot has played its levels: the run can end.
    bool done() const { return bot_ && bot_->finished(); }
    // Writes the recording of the frames run so far to `path`; false with
    // `error` set when it cannot, or when the run keeps no recording.
    bool WriteRecording(World& world, const std::string& path, std::string& error);
    // Prints the last hash, writes the report and the recording; returns the
    // exit status (the bot's verdict when it played, else `status`).
    int Finish(World& world, int status);

private:
    SessionSettings settings_;
    InputRecorder* recorder_ = nullptr;
    Autoplay* bot_ = nullptr;
    StateHashPrinter* hashes_ = nullptr;
    RecordingHeader header_;
    RecordingScreen screen_; // the screen noted last
};
