// Input scripts written by an attacker: every bad line is one error naming the
// script and the line, with the script's words escaped.
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each script has one bad line behind a comment line, and the error must quote the offending words
// with control bytes escaped.
TEST(HostileInputScript, BadLinesGiveOneEscapedErrorEach) {
    // Several numbers are chosen to look valid if they wrapped: 4294967301 is 2^32 + 5, which
    // would pass for F5 in 32 bits. F13 and F0 sit just outside the key range, and 1e400 is beyond
    // a double.
    const std::pair<std::string, const char*> cases[] = {
        {"1 key F4294967301", "s.txt:1: unknown key 'F4294967301'"},
        {"1 key F99999999999999999999", "unknown key"},
        {"1 key F13", "unknown key 'F13'"},
        {"1 key F0", "unknown key"},
        {"1 key F+1", "unknown key"},
        {"1 key F-11", "unknown key"},
        {"1 key F 1", "unexpected '1' at the end of the line"},
        {"99999999999999999999 down 1 2", "expected a frame number, got '99999999999999999999'"},
        {"-9223372036854775808 down 1 2", "frame numbers start at 1"},
        {"1 down 1e400 2", "expected <x> <y> after 'down'"},
        {"1 touch 99999999999 down 1 1", "expected a touch id of 1 or more"},
        {"1 key \x1b[2J\x07", "unknown key '\\x1b[2J\\x07'"},
        {"1 \x1b]0;owned\x07 1 2", "unknown verb '\\x1b]0;owned\\x07'"},
    };
    for (const auto& [line, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse("# header\n" + line + "\n", "s.txt", &error)) << line;
        // The line number counts the comment line before it.
        std::string want = expected;
        // Index 6 is the digit after "s.txt:", so an expected "s.txt:1" becomes "s.txt:2", the
        // line's real place below the header.
        if (want.rfind("s.txt:", 0) == 0) want.replace(6, 1, "2");
        EXPECT_NE(error.find(want), std::string::npos) << line << ": got " << error;
        for (char c : error)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line << ": " << error;
    }
    std::string error;
    // Shows that the checks do not refuse too much: F12, the last accepted key, parses, and so
    // does a lower-case name.
    auto script = InputScript::Parse("1 key F12\n2 keyup f1\n", "s.txt", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->events()[0].key, Key::F12);
    EXPECT_EQ(script->events()[1].key, Key::F1);
}

// Covers a device that never ends, a directory and a missing file; all must be refused without
// reading on.
TEST(HostileInputScript, ScriptFilesThatAreNotRegularFilesAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/zero", "/dev/zero: cannot read the input script: not a regular file"},
        {"/", "not a regular file"},
        {"/nonexistent/script.txt", "cannot open"},
    };
    for (auto [path, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Load(path, &error)) << path;
        EXPECT_NE(error.find(expected), std::string::npos) << path << ": " << error;
    }
    std::string error;
    // The path itself goes into the message, so its control bytes have to be escaped as well.
    EXPECT_FALSE(InputScript::Load("/tmp/\x1b[2Jscript", &error));
    EXPECT_NE(error.find("\\x1b[2J"), std::string::npos) << error;
}

} // namespace
