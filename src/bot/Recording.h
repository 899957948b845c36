// A recorded run: what it takes to play a run again frame for frame. The file
// is an input script (the same lines `--input` reads) whose first lines are
// `#!` comments naming the seed, the frame time, the starting level, the frame
// count and the data folder's starting document:
//
//   #! volley recording 1
//   #! seed 7
//   #! dt 0.016666666666666666
//   #! level 3
//   #! frames 5400
//   #! data {"Game":{"Level":{"value":3},...}}     (or: #! data none)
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

struct RecordingHeader {
    uint64_t seed = 1;
    double dt = 1.0 / 60;
    int level = 1;
    int64_t frames = 0;                      // frames the recorded run lasted
    std::optional<std::string> dataDocument; // none: the folder held no document
};

// Reads the header of a recording; on failure returns nothing and sets
// `error` to "<file>:<line>: <what was expected>".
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

    // Writes the header, the recorded events and, when given, the events the
    // input script fed up to the last frame. Returns false with `error` set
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
    bool keep_ = true;
    bool inFrame_ = false;
};
