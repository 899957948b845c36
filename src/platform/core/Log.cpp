/*
 * Builds a log line, echoes it, keeps it and hands it to the listeners; Info, Warning and Error
 * all go through Write. One process-wide LogState holds the lines, the listeners and the echo
 * switch. Write stores the line under the mutex, then calls the listeners with the mutex released.
 */
#include "platform/core/Log.h"

#include "platform/core/Printable.h"
#include "platform/core/SceneObject.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Lines may come from a second thread while the game starts (the window opens
// on one while the world loads on the other).
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextListener = 1;
    bool echo = true;
};

LogState& State() {
    // Built on first use, so a line logged during static initialisation finds it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}

const SceneObject* ContextObject(const Object* context) {
    if (!context) return nullptr;
    if (auto* object = dynamic_cast<const SceneObject*>(context)) return object;
    // A behaviour's line goes under the scene object it belongs to; other kinds of object give no
    // context.
    if (auto* behaviour = dynamic_cast<const Behaviour*>(context)) return &behaviour->object();
    return nullptr;
}

} // namespace

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = State();
    const SceneObject* object = ContextObject(context);
    // The name is copied, so the kept line stays readable after the object is destroyed.
    LogLine line{level, std::string(message), object ? object->name : std::string(),
                 object ? object->GetInstanceID() : 0};
    std::unique_lock lock(s.mutex);
    // A line on the terminal stays one line, whatever outside text it quotes.
    if (s.echo) {
        if (line.context.empty())
            std::fprintf(stderr, "[%s] %s\n", Prefix(level), EscapeControl(line.message).c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", Prefix(level),
                         EscapeControl(line.message).c_str(), EscapeControl(line.context).c_str());
    }
    // At 4096 lines the oldest 1024 go in one erase, leaving 3072, so shifting the vector is paid
    // for once in 1024 lines rather than on every write.
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 4);
    s.lines.push_back(line);
    // Listeners run from a copy with the mutex free, so one may log, add or remove listeners
    // without locking the mutex twice. A listener removed meanwhile can still get this line.
    auto listeners = s.listeners;
    lock.unlock();
    for (auto& [id, listener] : listeners)
        listener(line);
}

const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
void Log::ClearLines() {
    State().lines.clear();
}

// Searches the message text only, case-sensitively; an empty text matches as soon as one line is
// kept.
bool Log::Contains(std::string_view text) {
    for (const LogLine& line : State().lines)
        if (line.message.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) {
    for (const LogLine& line : State().lines)
        if (line.level == level && line.message.find(text) != std::string::npos) return true;
    return false;
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}
