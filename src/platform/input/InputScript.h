// Scripted input for headless and reproducible runs: pointer, touch, key and
// text events tied to frame numbers, fed into the world's InputState.
//
// The file holds one event per line, `<frame> <verb> <arguments>`; the event
// is fed at the start of that frame (the first frame is 1), before anything
// of the frame runs. Frames never go backwards; several lines may share one.
// Positions are screen pixels, origin bottom-left, y up. `#` starts a comment
// that runs to the end of the line (except on a text line, which types every
// character after `text `); blank lines are skipped.
//
//   <frame> down <x> <y>               mouse (pointer 0) pressed
//   <frame> move <x> <y>               mouse moved
//   <frame> up <x> <y>                 mouse released
//   <frame> touch <id> down|move|up <x> <y>   finger <id> (1 or more)
//   <frame> key <name>                 key pressed (W, 7, Space, Escape, F1, ...)
//   <frame> keyup <name>               key released
//   <frame> text <characters>          text typed: the rest of the line
//
// Example: a drag from the lower middle of the screen that shoots.
//
//   # aim and shoot
//   10 down 540 400
//   11 move 540 300
//   12 move 520 200
//   40 up 520 200
//   60 key Escape
//   61 keyup Escape
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/InputState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class InputScript {
public:
    enum class Verb { Down, Move, Up, KeyDown, KeyUp, Text };
    struct Event {
        int64_t frame = 0;
        Verb verb = Verb::Down;
        int pointer = 0; // 0: the mouse; touches 1 and up
        Vector2 position;
        Key key = Key::None;
        std::string text;
    };

    // Reads a script file; on failure returns nothing and sets `*error` to
    // "<file>:<line>: <what was expected>".
    static std::optional<InputScript> Load(const std::string& path, std::string* error);
    // The same from text; `source` names it in errors.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source,
                                            std::string* error);

    // Feeds every event not fed yet whose frame is `frame` or earlier.
    void Feed(int64_t frame, InputState& input);

    const std::vector<Event>& events() const { return events_; }
    // True once every event has been fed.
    bool finished() const { return next_ == events_.size(); }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};

// Feeds a script into its world at the start of each frame, by the world's
// frame count.
class InputScriptPlayer : public WorldSystem {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
    void Input(World& world) override;
    const InputScript& script() const { return script_; }

private:
    InputScript script_;
};
