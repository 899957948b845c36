// The on-screen log window's lines: key, value, category and colour. Each line
// is also written to the engine log. F1, or three fingers touching down in the
// same frame, shows and hides the window; the ImGui overlay draws it.
// Install it as a world system; the static Add reaches the current world's.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/core/WorldSystem.h"

#include <deque>
#include <string>
#include <string_view>

struct LogWindowLine {
    std::string key, value, category;
    Color color;
};

class LogWindow : public WorldSystem {
public:
    static constexpr size_t kMaxLines = 500; // older lines are dropped

    // Adds a line to the current world's window; without one the line still
    // goes to the engine log.
    static void Add(std::string_view key, std::string_view value, std::string_view category,
                    Color color);
    // The current world's window, or none.
    static LogWindow* current();

    // The line also goes to the engine log, at `level`.
    void AddLine(std::string_view key, std::string_view value, std::string_view category,
                 Color color, LogLevel level = LogLevel::Info);
    const std::deque<LogWindowLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    bool visible = false;

    // Toggles `visible` on F1 or a three-finger tap.
    void Input(World& world) override;

private:
    std::deque<LogWindowLine> lines_;
};
