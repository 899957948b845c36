// The shipped JSON files are laid out by scripts/format-scenes, and the script
// changes nothing but the layout.
#include "support/ScriptRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// VOLLEY_ASSETS_DIR comes from the build and must have no trailing slash: parent_path() of
// "x/assets/" is "x/assets", and the script would then be looked for inside the assets folder.
// kScript is built from kAssets, so the two must stay in this order.
const fs::path kAssets = VOLLEY_ASSETS_DIR;
const fs::path kScript = kAssets.parent_path() / "scripts" / "format-scenes";

// Passes args on exactly as given, so callers wrap each path in ShellQuoted and leave options such
// as --check bare.
ScriptRun Format(const std::string& args) {
    return RunScript("format-scenes", args);
}

// Binary mode keeps every byte, so the comparisons below also see line endings. A file that cannot
// be opened reads as an empty string, not as an error.
std::string Read(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// script started next finds the whole text on disk. The folder must already exist.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ShippedScenes, AreLaidOutForPeople) {
    ASSERT_TRUE(fs::exists(kScript)) << kScript;
    const ScriptRun run = Format("--check " + ShellQuoted(kAssets.string()));
    EXPECT_EQ(run.status, 0) << "run scripts/format-scenes on these files:\n" << run.output;
}

class FormatScenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process share the name, so TearDown has to empty it between them.
        dir = fs::temp_directory_path() / ("volley_format_scenes_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FormatScenes, LaysOutEachKindOfValue) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // The third case pins the line width: sixteen samples with their indent and commas take 99
    // columns, and the seventeenth would make 103, so it starts a new row. The keys would need 108
    // columns on one line and are split too, one inner list a line.
    const Case cases[] = {
        {"vectors on one line, numbers as written, keys in order",
         R"({"name":"Gate","scale":[1.50,2,-0],"position":[
            0,
            1e3,
            3.0],"active":true,"rotation":[0,90,0,0]})",
         "{\n"
         "  \"name\": \"Gate\",\n"
         "  \"scale\": [1.50, 2, -0],\n"
         "  \"position\": [0, 1e3, 3.0],\n"
         "  \"active\": true,\n"
         "  \"rotation\": [0, 90, 0, 0]\n"
         "}\n"},
        {"small objects on one line; a list of behaviours stays a list",
         R"({"objects":[{"name":"Top","position":[0,1,0]},{"name":"Zone",
            "behaviours":[{"type":"BoxCollider","isTrigger":true}],"children":[]}]})",
         "{\n"
         "  \"objects\": [\n"
         "    { \"name\": \"Top\", \"position\": [0, 1, 0] },\n"
         "    {\n"
         "      \"name\": \"Zone\",\n"
         "      \"behaviours\": [{ \"type\": \"BoxCollider\", \"isTrigger\": true }],\n"
         "      \"children\": []\n"
         "    }\n"
         "  ]\n"
         "}\n"},
        {"what does not fit goes one item a line; long number runs fill rows",
         R"({"keys":[[0,1,1,0.44],[0.07,1,1,-0.08],[0.11,1,1,0.05],[0.14,1,1,0.02],[0.2,1,1,0.02]],
            "samples":[0.125,0.25,0.375,0.5,0.625,0.75,0.875,1,0.125,0.25,0.375,0.5,0.625,0.75,0.875,1,0.5]})",
         "{\n"
         "  \"keys\": [\n"
         "    [0, 1, 1, 0.44],\n"
         "    [0.07, 1, 1, -0.08],\n"
         "    [0.11, 1, 1, 0.05],\n"
         "    [0.14, 1, 1, 0.02],\n"
         "    [0.2, 1, 1, 0.02]\n"
         "  ],\n"
         "  \"samples\": [\n"
         "    0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1, 0.125, 0.25, 0.375, 0.5, 0.625, "
         "0.75, "
         "0.875, 1,\n"
         "    0.5\n"
         "  ]\n"
         "}\n"},
        {"strings keep their letters; invisible characters keep an escape; repeated keys stay",
         R"({"text":"Élan \u0432\u0441\u0435\u00a0x\t\"q\"","text":"again"})",
         "{\n"
         "  \"text\": \"Élan все\\u00a0x\\t\\\"q\\\"\",\n"
         "  \"text\": \"again\"\n"
         "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "level.json";
        Write(file, c.in);

        // The order matters: checking comes first, while the file is still untouched, so status 1
        // and the unchanged text show that --check reports without writing. Only then is the file
        // formatted, and the last check proves the result is stable.
        ScriptRun check = Format("--check " + ShellQuoted(file.string()));
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.output, file.string() + "\n") << "lists the file";
        EXPECT_EQ(Read(file), c.in) << "--check changes nothing";

        ScriptRun format = Format(ShellQuoted(file.string()));
        EXPECT_EQ(format.status, 0) << format.output;
        EXPECT_EQ(Read(file), c.out);

        ScriptRun again = Format("--check " + ShellQuoted(file.string()));
        EXPECT_EQ(again.status, 0) << "formatting a formatted file changes nothing\n"
                                   << again.output;
    }
}

TEST_F(FormatScenes, ABrokenFileIsReportedAndLeftAsItIs) {
    fs::create_directories(dir / "scenes");
    const std::string broken = "{\n  \"objects\": [\n    { \"name\": \"A\" },,\n  ]\n}\n";
    Write(dir / "scenes" / "broken.json", broken);
    Write(dir / "scenes" / "good.json", R"({"objects":[]})");
    Write(dir / "scenes" / "notes.txt", "not json");

    const ScriptRun run = Format(ShellQuoted(dir.string()));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find((dir / "scenes" / "broken.json").string() + ":3:21: not valid JSON"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Read(dir / "scenes" / "broken.json"), broken);
    EXPECT_EQ(Read(dir / "scenes" / "good.json"), "{\n  \"objects\": []\n}\n")
        << "the other files of the folder are still formatted";
    // Given a folder, the script goes down into scenes but takes only the JSON files there.
    EXPECT_EQ(Read(dir / "scenes" / "notes.txt"), "not json");
}

} // namespace
