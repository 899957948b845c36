// Level files in the level check's tests: a level text with one part changed,
// and the designers' check of a level given as text, in a world that knows the
// project's layers.
#pragma once

#include "platform/core/Log.h"
#include "platform/data/ProjectFile.h"
#include "support/TestWorld.h"
#include "tools/LevelCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// `text` with its first `from` replaced by `to`; a test failure when `from` is not in it.
inline std::string ReplacedIn(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The problems the level check finds in `json`, read as the level file `path`;
// with `quiet`, the warnings the check logs are not echoed.
inline std::vector<LevelProblem> CheckLevelText(const std::string& json, const std::string& path,
                                                bool quiet = false) {
    TestWorld w;
    std::string error;
    EXPECT_TRUE(LoadProject(w.world(), "project.json", error)) << error;
    if (quiet) Log::SetEcho(false);
    std::vector<LevelProblem> problems = CheckLevelJson(w.world(), json, path);
    if (quiet) Log::SetEcho(true);
    return problems;
}
