// The engine log: information, warning and error lines, printed to stderr and
// kept in memory so tests and the on-screen log window can read them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Object;

enum class LogLevel { Info, Warning, Error };

// One line of the log; `context` names the object the line is about, if any,
// and `objectId` is that scene object's instance id (0 when none).
struct LogLine {
    LogLevel level;
    std::string message;
    std::string context;
    int objectId = 0;
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // The most recent lines (at most `kKeptLines`), oldest first.
    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    // True when any kept line contains `text` (at the given level, if set).
    static bool Contains(std::string_view text);
    static bool Contains(LogLevel level, std::string_view text);

    // Printing to stderr is on by default; tests may turn it off.
    static void SetEcho(bool echo);

    // Listeners see every line as it is written; the returned id removes it.
    using Listener = std::function<void(const LogLine&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static constexpr size_t kKeptLines = 4096;
};
