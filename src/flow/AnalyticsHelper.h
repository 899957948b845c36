// Level analytics: initialises the analytics and social clients and reports
// each level's start, completion and failure as progression events "Game" /
// "Level_{n}", where n is the analytics level counter kept in the key-value
// store under "AH_GA_Level" (1 when missing, one more per completed level).
#pragma once

#include "platform/core/WorldLocal.h"

#include <string>

namespace Kestrel::Analytics {

class AnalyticsHelper {
public:
    AnalyticsHelper() = delete;

    static constexpr const char* LevelKey = "AH_GA_Level";

    // Initialises the analytics client, then the social client (sending the app
    // activation once it is ready). A new run has no level started yet.
    static void Init();
    static void StartLevel();
    // Complete and fail report only for a level started since the last report.
    static void CompleteLevel();
    static void FailLevel();

private:
    static int GetCurrentLevelIndex();
    static std::string GetCurrentLevelName();
    static void IncrementLevel();

    // Per world: each run reports its own levels.
    static inline WorldLocal<bool> _levelWasStarted;
};

} // namespace Kestrel::Analytics
