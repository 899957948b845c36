// A recorded run: everything that decides a run, to play it again frame for
// frame on any build. The file is an input script (the same lines `--input`
// reads) whose first lines are `#!` comments naming the seed, the first
// frame's time step, the starting level, the frame count, the data folder's
// starting document, whether the testers' tools were on, whether the bot
// played, the scenes played as levels when not the project's, and the screen
// the UI was laid out on. `#! step` lines among the events give the time step
// from their frame on, where it changed (a window steps the time its frames
// really took), and `#! resize` lines the screen and its safe area from their
// frame on, where a window or a page changed them:
//
//   #! volley recording 2
//   #! seed 7
//   #! dt 0.016666666666666666
//   #! level 3
//   #! frames 5400
//   #! data {"Game":{"Level":{"value":3},...}}     (or: #! data none)
//   #! qa 1
//   #! bot 1
//   #! skill casual                                (only when the bot played below the expert)
//   #! level-scenes scenes/a.json,scenes/b.json    (only when these, not the project's, were the
//   levels)
//   #! screen 720x1280
//   #! safe-area 0,0
//   #! step 2 0.017012
//   #! resize 90 2340x1080 0,42
//   120 down 360 300
//   121 move 396 352
//   ...
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/InputState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class InputScriptPlayer;

// From `frame` on, each frame steps `seconds` of time.
struct RecordingStep {
    int64_t frame = 1;
    double seconds = 1.0 / 60;
};

// From `frame` on, the UI and the camera are laid out on width x height
// pixels, the UI kept safeTop and safeBottom pixels from the edges.
struct RecordingScreen {
    int64_t frame = 2;
    int width = 720, height = 1280;
    int safeTop = 0, safeBottom = 0;
};

struct RecordingHeader {
    uint64_t seed = 1;
    double dt = 1.0 / 60; // the step of the first frame, and of every frame before the first `step`
    int level = 1;
    int64_t frames = 0;                      // frames the recorded run lasted
    std::optional<std::string> dataDocument; // none: the folder held no document
    bool testerTools = false;                // the testers' level console was offered
    bool bot = false;                        // the bot played (its input is in the events)
    std::string skill = "expert";            // the bot's skill, when it played
    std::string levelScenes; // "A,B": the scenes played as levels; "": the project's
    int screenWidth = 720, screenHeight = 1280;
    int safeTop = 0, safeBottom = 0;      // pixels
    std::vector<RecordingStep> steps;     // later changes of the step, by rising frame
    std::vector<RecordingScreen> resizes; // later changes of the screen, by rising frame

    // The time step of frame `frame` (the first is 1).
    double StepOf(int64_t frame) const;
    // The screen of frame `frame`: the header's, or the last resize up to it.
    RecordingScreen ScreenOf(int64_t frame) const;
};

// Reads the header and the steps of a recording; on failure returns nothing
// and sets `error` to "<file>:<line>: <what was expected>". Numbers are held
// to the command line's ranges (frames and levels fit an int, steps are
// positive and finite).
std::optional<RecordingHeader> ReadRecordingHeader(const std::string& path, std::string& error);

// The key's name as input scripts spell it ("w", "7", "Space", "F1").
std::string KeyName(Key key);

// The input state before a window's event, to tell what the event changed.
struct InputSnapshot {
    std::vector<Touch> touches;
    std::vector<Key> held;
    size_t textLength = 0;
    static InputSnapshot Of(const InputState& input);
};

// Collects every input event the run feeds, with the frame that sees it, and
// writes the recording. Add it before any system that feeds input.
class InputRecorder : public WorldSystem {
public:
    // `keep` false: the events are fed but not kept (no recording was asked
    // for), so a long run does not grow with its input.
    explicit InputRecorder(bool keep = true) : keep_(keep) {}
    // Events fed from here on belong to the frame now running.
    void Input(World& world) override;
    void AfterRender(World&) override { inFrame_ = false; }
    // Frame `frame` steps `seconds`: kept where the step changes.
    void NoteStep(int64_t frame, double seconds);
    // From frame `screen.frame` on the screen is as given (kept as given).
    void NoteResize(const RecordingScreen& screen);

    // The events a system feeds into `input`, recorded as they are fed.
    void PointerPress(World& world, int id, Vector2 position);
    void PointerMove(World& world, int id, Vector2 position);
    void PointerRelease(World& world, int id, Vector2 position);
    void KeyPress(World& world, Key key);
    void KeyRelease(World& world, Key key);
    void AddText(World& world, const std::string& text);
    // Records what a window's event changed in `input` since `before` (the
    // platform backend has fed it already).
    void NoteChanges(World& world, const InputSnapshot& before, const InputState& input);

    // Writes the header, the steps noted (the first one as the header's dt),
    // the resizes, and the recorded events and, when given, the events the
    // input script fed, up to the header's frame count. Returns false with `error` set
    // when the file cannot be written.
    bool Write(const std::string& path, const RecordingHeader& header,
               const InputScriptPlayer* script, std::string& error) const;
    // The events kept so far.
    size_t eventCount() const { return lines_.size(); }

private:
    int64_t FrameOf(World& world) const;
    void Add(World& world, std::string line);
    struct Line {
        int64_t frame;
        std::string text; // the line without its frame number
    };
    std::vector<Line> lines_;
    std::vector<RecordingStep> steps_;
    std::vector<RecordingScreen> resizes_;
    bool keep_ = true;
    bool inFrame_ = false;
};
