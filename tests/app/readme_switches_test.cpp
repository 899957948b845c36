// README.md's table of switches is the one `volley --help` prints, made by
// scripts/switch-table: a switch added, dropped or reworded in the command
// line's table and not in README.md fails here, saying how to fix it.
#include "support/GameProcess.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reached as a neighbour of the assets folder. This relies on the macro having no slash at its
// end, since parent_path() would then give the assets folder itself.
const fs::path kReadme = fs::path(VOLLEY_ASSETS_DIR).parent_path() / "README.md";

// The script run on `readme` against this build of the game.
ScriptRun SwitchTable(const fs::path& readme, bool check) {
    // With --check the script just compares and reports; without it the file is rewritten. Quoting
    // keeps a path with spaces one argument.
    return RunScript("switch-table", std::string(check ? "--check " : "") + "--volley " +
                                         ShellQuoted(VOLLEY_BINARY) + " " +
                                         ShellQuoted(readme.string()));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The expectation above doesn't stop the function, so a missing text returns the input
    // unchanged; replace() at npos would throw.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReadmeSwitches, TheTableIsTheOneHelpPrints) {
    // The real README.md is run with the check alone; the tests that rewrite work on a copy.
    const ScriptRun run = SwitchTable(kReadme, true);
    EXPECT_EQ(run.status, 0) << run.output;
}

class SwitchTableScript : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing a copy.
        copy = fs::temp_directory_path() / ("volley_readme_" + std::to_string(::getpid()) + ".md");
        readme = ReadAll(kReadme.string());
    }
    void TearDown() override { fs::remove(copy); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // script starts. Binary mode keeps the bytes exact.
    void Write(const std::string& text) { std::ofstream(copy, std::ios::binary) << text; }
    fs::path copy;
    std::string readme;
};

TEST_F(SwitchTableScript, ADriftedTableIsNamedThenRewrittenLeavingTheRestAsItWas) {
    const std::string row = "| `--level-map N FILE` |";
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> drift;
        std::string named; // a line of the difference shown
    };
    // In the reported difference a plus marks a row the file lacks and a minus a row it shouldn't
    // have.
    const Case cases[] = {
        {"a switch missing",
         [&](const std::string& t) {
             const size_t at = t.find(row);
             return t.substr(0, at) + t.substr(t.find('\n', at) + 1);
         },
         "+" + row},
        {"a meaning reworded",
         [](const std::string& t) { return Replaced(t, "run without a window", "no window"); },
         "-| `--headless` | no window |"},
        {"a switch that is gone",
         [&](const std::string& t) { return Replaced(t, row, "| `--old` | gone |\n" + row); },
         "-| `--old` | gone |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string drifted = c.drift(readme);
        Write(drifted);
        const ScriptRun check = SwitchTable(copy, true);
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.output.find(c.named), std::string::npos) << check.output;
        EXPECT_NE(check.output.find("Run scripts/switch-table to update"), std::string::npos)
            << check.output;
        EXPECT_EQ(ReadAll(copy.string()), drifted) << "--check changes nothing";

        const ScriptRun update = SwitchTable(copy, false);
        EXPECT_EQ(update.status, 0) << update.output;
        // The update must give back the original byte for byte, which holds as long as README.md
        // itself is up to date.
        EXPECT_EQ(ReadAll(copy.string()), readme);
    }
}

TEST_F(SwitchTableScript, WithoutItsMarkersTheReadmeIsLeftAlone) {
    const std::string unmarked =
        Replaced(readme, "<!-- End of the switch table. -->", "<!-- (lost) -->");
    Write(unmarked);
    const ScriptRun run = SwitchTable(copy, false);
    // Status 2 sets a missing table apart from the 1 of a drifted one. Losing the end marker alone
    // is enough.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("has no switch table between the lines"), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadAll(copy.string()), unmarked);
}

} // namespace
