// `volley --difficulty`: the report and the plot of a tiny range, the
// arguments refused before any play starts, and a play whose child fails.
#include "platform/core/Color.h"
#include "platform/render/Texture.h"
#include "tools/DifficultyPlot.h"

#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A temporary folder for one test's output. It goes with all its contents when the test's scope
// ends, which includes the early return of a failed ASSERT. The path is empty when the folder
// could not be made.
struct Folder {
    std::string path;
    Folder() {
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a
        // writable string, and afterwards it is the folder's path.
        std::string pattern = (fs::temp_directory_path() / "volley-difficulty-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // The names of the files in it.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // Lists one level only: a subfolder appears by its name, its contents do not. The order is
        // unspecified, so callers compare a count or a single name.
        for (const auto& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Plays level 1 twice with one skill. How the plays end is not fixed, so the test checks that the
// figures agree with each other and lie in plausible ranges, not that they equal known results.
TEST(Difficulty, ATinyRangeGivesItsFiguresAndAPlot) {
    Folder dir;
    const GameRun run = RunGameBinary({"--difficulty", "1-1", "--runs", "2", "--skills", "casual",
                                       "--report", dir / "r.json", "--plot", dir / "p.png"},
                                      dir / "err.txt");
    // An ASSERT, because without a successful run there may be no report to parse below.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("2/2 plays"), std::string::npos) << run.err;

    const nlohmann::json report = nlohmann::json::parse(ReadAll(dir / "r.json"));
    EXPECT_EQ(report.at("first"), 1);
    EXPECT_EQ(report.at("last"), 1);
    EXPECT_EQ(report.at("runs"), 2);
    EXPECT_EQ(report.at("skills"), nlohmann::json::array({"casual"}));
    ASSERT_EQ(report.at("levels").size(), 1u);
    const nlohmann::json& row = report.at("levels")[0];
    EXPECT_EQ(row.at("level"), 1);
    EXPECT_EQ(row.at("skill"), "casual");
    EXPECT_EQ(row.at("plays"), 2);
    EXPECT_EQ(row.at("failed"), 0);
    const int won = row.at("won");
    // Two plays leave three possible rates: no win gives 0, one win 0.5 and two wins 1.
    EXPECT_DOUBLE_EQ(row.at("winRate").get<double>(), won / 2.0);
    EXPECT_GT(row.at("gameSecondsMedian").get<double>(), 5);
    EXPECT_GT(row.at("gameSecondsMean").get<double>(), 5);
    EXPECT_GT(row.at("shotsMean").get<double>(), 0);
    // Arrows to spare are figured from won plays. With no win there is nothing to take a minimum
    // of, so the report holds null, and reading it as a number would throw.
    if (won > 0) {
        EXPECT_GE(row.at("arrowsToSpareMean").get<double>(), row.at("arrowsToSpareMin").get<int>());
    } else {
        EXPECT_TRUE(row.at("arrowsToSpareMin").is_null());
    }
    EXPECT_EQ(report.at("totals").at("plays"), 2);
    EXPECT_EQ(report.at("totals").at("won"), won);
    EXPECT_GT(report.at("totals").at("wallSeconds").get<double>(), 0);
    EXPECT_TRUE(report.at("failures").empty());

    std::string error;
    const auto plot = Texture::Load(dir / "p.png", &error, true);
    ASSERT_TRUE(plot) << error;
    EXPECT_EQ(plot->width(), kPlotWidth);
    EXPECT_EQ(plot->height(), kPlotHeight);
    // The casual line's orange is drawn, and so are dark axes and text.
    int orange = 0, dark = 0;
    for (int y = 0; y < plot->height(); ++y)
        for (int x = 0; x < plot->width(); ++x) {
            const Color c = plot->GetPixel(x, y);
            // Each comparison adds 0 or 1 to the count. The bands accept pixels slightly off the
            // exact line colour: 255, 120, 30 becomes about 1.0, 0.47, 0.12 and counts as orange,
            // while white fails on its green and blue.
            orange += c.r > 0.8f && c.g > 0.35f && c.g < 0.55f && c.b < 0.2f;
            dark += c.r < 0.3f && c.g < 0.3f && c.b < 0.3f;
        }
    // The limits are far below what a drawn line and axes cover, but above a few stray pixels.
    EXPECT_GT(orange, 50);
    EXPECT_GT(dark, 500);
    EXPECT_EQ(dir.Files().size(), 3u); // the report, the plot and err.txt: no temporary files
}

// Runs the binary once for each bad command line. Each has to exit with status 2, print a single
// line holding the expected text, and leave neither output file behind.
TEST(Difficulty, BadArgumentsAreOneLineAndNothingIsWritten) {
    Folder dir;
    const std::string report = dir / "r.json", plot = dir / "p.png";
    // Serves the case whose report path is an existing folder, and is the one entry that may
    // remain after each run.
    fs::create_directory(dir / "folder");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--difficulty", "3-1"}, "--difficulty needs levels A-B"},
        {{"--difficulty", "0-2"}, "--difficulty needs levels A-B"},
        {{"--difficulty", "1-2", "--runs", "0"}, "--runs needs a whole number of 1 or more"},
        {{"--difficulty", "1-2", "--skills", "casual,sloppy"}, "sloppy"},
        {{"--difficulty", "1-2", "--skills", "casual,casual"}, "twice"},
        {{"--difficulty", "1-2", "--skills", "casual,"}, "--skills needs names"},
        {{"--difficulty", "1-2", "--jobs", "0"}, "--jobs needs a whole number of 1 or more"},
        {{"--difficulty", "1-2", "--autoplay"}, "--difficulty starts the bot's plays itself"},
        {{"--runs", "3"}, "--runs needs --difficulty"},
        {{"--plot", plot}, "--plot needs --difficulty"},
        {{"--difficulty", "1-2", "--report", dir / "none/r.json"},
         "cannot write the report: cannot create"},
        {{"--difficulty", "1-2", "--report", dir / "folder"},
         "cannot write the report: it is a folder"},
        {{"--difficulty", "1-2", "--plot", dir / "none/p.png"}, "cannot write the plot"},
    };
    // The cases share one folder, so each has to leave it as it found it for the next one's checks
    // to mean anything.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Good output files beside the bad argument: neither may appear.
        auto has = [&](const char* name) {
            return std::find(args.begin(), args.end(), name) != args.end();
        };
        // Only a command line with --difficulty is extended, and a switch the case sets itself is
        // kept. The cases without --difficulty stay as written, because an added --report could
        // change which message they get.
        if (has("--difficulty") && !has("--report")) args.insert(args.end(), {"--report", report});
        if (has("--difficulty") && !has("--plot")) args.insert(args.end(), {"--plot", plot});
        // Reads two arguments without a check, so every case needs at least two.
        SCOPED_TRACE(args[0] + " " + args[1] + " ... " + args.back());
        const GameRun run = RunGameBinary(args, dir / "err.txt");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.Lines(), 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(report));
        EXPECT_FALSE(fs::exists(plot));
        // The run's own error file is removed first, so that the listing is exactly the one
        // folder. This also shows that the refused path none/r.json did not cause its parent
        // folder to be created.
        fs::remove(dir / "err.txt");
        EXPECT_EQ(dir.Files(), std::vector<std::string>{"folder"});
    }
}

// A play that fails does not stop the report: it is still written, with the play counted as failed
// and its reason listed, and the run exits with 1, where refused arguments give 2.
TEST(Difficulty, APlayWhoseChildFailsIsCountedWithItsReason) {
    Folder dir;
    // The shipped assets with a project whose one level file is missing: the
    // child starts, cannot load the level and reports no play of it.
    const std::string assets = dir / "assets";
    fs::copy(VOLLEY_ASSETS_DIR, assets, fs::copy_options::recursive);
    nlohmann::json project = nlohmann::json::parse(ReadAll(assets + "/project.json"));
    // Entry 0 stays as it was, and level 1 is entry 1 of the list, which now names a file that
    // does not exist.
    project["scenes"] = {project["scenes"][0], "scenes/missing.json"};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the binary reads it.
    std::ofstream(assets + "/project.json") << project.dump();

    const GameRun run = RunGameBinary({"--difficulty", "1-1", "--runs", "1", "--skills", "expert",
                                       "--assets", assets, "--report", dir / "r.json"},
                                      dir / "err.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("level 1, expert, seed 1 failed"), std::string::npos) << run.err;
    const nlohmann::json report = nlohmann::json::parse(ReadAll(dir / "r.json"));
    const nlohmann::json& row = report.at("levels").at(0);
    EXPECT_EQ(row.at("failed"), 1);
    EXPECT_EQ(row.at("won"), 0);
    // The only play failed, so the win rate is plain zero, but the median has no play to draw on
    // and is null.
    EXPECT_EQ(row.at("winRate"), 0.0);
    EXPECT_TRUE(row.at("gameSecondsMedian").is_null());
    ASSERT_EQ(report.at("failures").size(), 1u);
    const std::string reason = report.at("failures")[0].at("reason");
    // The reason needs both parts: what went wrong with the play, and the path that tells a
    // designer which file to look for.
    EXPECT_NE(reason.find("played no level"), std::string::npos) << reason;
    EXPECT_NE(reason.find("scenes/missing.json"), std::string::npos) << reason;
}

} // namespace
