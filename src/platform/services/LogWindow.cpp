/*
 * Writes game messages to the log and, when the current world has a LogWindow, also keeps them in
 * its bounded list of lines, whose visibility Input toggles.
 */
#include "platform/services/LogWindow.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"

#include <algorithm>

namespace {

std::string LogText(std::string_view key, std::string_view value, std::string_view category) {
    // Key "score", value "3", category "game" give "[game] score: 3"; with an empty value, "[game]
    // score".
    std::string text = "[" + std::string(category) + "] " + std::string(key);
    if (!value.empty()) text += ": " + std::string(value);
    return text;
}

} // namespace

void LogWindow::Add(std::string_view key, std::string_view value, std::string_view category,
                    Color color) {
    // AddLine writes to the log itself, so only the branch without a window logs here; otherwise
    // lines would appear twice.
    if (LogWindow* window = current())
        window->AddLine(key, value, category, color);
    else
        Log::Info(LogText(key, value, category));
}

LogWindow* LogWindow::current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<LogWindow>() : nullptr;
}

void LogWindow::AddLine(std::string_view key, std::string_view value, std::string_view category,
                        Color color, LogLevel level) {
    Log::Write(level, LogText(key, value, category));
    lines_.push_back({std::string(key), std::string(value), std::string(category), color});
    while (lines_.size() > kMaxLines)
        lines_.pop_front();
}

void LogWindow::Input(World& world) {
    const InputState& input = Input::Of(world);
    // Only touches in their Began phase count, so fingers already resting don't; exactly three
    // must begin together, and four do nothing.
    const auto began = std::count_if(input.touches().begin(), input.touches().end(),
                                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (input.GetKeyDown(Key::F1) || began == 3) visible = !visible;
}
