#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The usage text names the folder the game really keeps its save data in.
TEST(UsageText, DataDirNamesTheSaveFolder) {
    const std::string usage = UsageText();
    const size_t line = usage.find("--data-dir DIR");
    ASSERT_NE(line, std::string::npos);
    const std::string text = usage.substr(line, usage.find('\n', line) - line);
    EXPECT_NE(text.find("~/.local/share/volley"), std::string::npos) << text;
    EXPECT_EQ(text.find("assets"), std::string::npos) << text;
}

} // namespace
