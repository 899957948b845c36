// docs/architecture.md and docs/engine.md keep up with the engine's modules:
// the module graph on the map is the one scripts/check-includes reads from the
// includes, and the cheat sheet has a section for every module folder.
#include "support/GameProcess.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(VOLLEY_ASSETS_DIR).parent_path() / "docs";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "folder: dependencies" for every engine folder, as the include check sees them.
std::vector<std::string> IncludeGraph() {
    const ScriptRun run = RunScript("check-includes", "--graph");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> graph;
    for (const std::string& line : Lines(run.output))
        if (line.rfind("platform", 0) == 0) graph.push_back(line);
    return graph;
}

TEST(CodeMapDocs, TheModuleGraphIsTheIncludeGraph) {
    const std::vector<std::string> lines = Lines(ReadAll((kDocs / "architecture.md").string()));
    std::vector<std::string> documented;
    bool inGraph = false;
    for (const std::string& line : lines) {
        if (line.rfind("platform", 0) == 0 && line.find(": ") != std::string::npos) {
            documented.push_back(line);
            inGraph = true;
        } else if (inGraph) {
            break; // the graph is one run of lines
        }
    }
    EXPECT_EQ(documented, IncludeGraph())
        << "docs/architecture.md's module graph differs from scripts/check-includes --graph: "
           "copy the script's lines into it and say what changed";
}

TEST(CodeMapDocs, EveryEngineModuleHasItsSection) {
    std::string headings;
    for (const std::string& line : Lines(ReadAll((kDocs / "engine.md").string())))
        if (line.rfind("## ", 0) == 0) headings += line + "\n";
    for (const std::string& line : IncludeGraph()) {
        const std::string folder = line.substr(0, line.find(':'));
        if (folder == "platform") continue; // EngineTypes.h, named in the opening
        EXPECT_NE(headings.find("`" + folder + "/`"), std::string::npos)
            << "docs/engine.md has no section for " << folder;
    }
}

} // namespace
