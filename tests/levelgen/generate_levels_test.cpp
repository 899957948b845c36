// `volley --generate-levels` through the binary: it admits a candidate into
// the table with the hash of the document the generator makes, keeps a level
// whose document has not changed, and refuses levels the curve does not make.
#include "levelgen/LevelGenerator.h"
#include "support/GameProcess.h"
#include "support/GeneratedAssets.h"

#include <gtest/gtest.h>

namespace {

std::string Swapped(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GenerateLevels, AdmitsIntoTheTableAndKeepsWhatIsUnchanged) {
    GeneratedAssets scratch({});
    const std::string curve = scratch.assets() + "/" + kCurveFile;
    // One expert and one casual play a candidate, with bands any result meets.
    std::string text = ReadAll(curve);
    const size_t admission = text.find("\"admission\"");
    text = text.substr(0, admission) +
           R"("admission": { "expertSeeds": [1], "casualRuns": 1, "candidates": 4 })" + "\n}\n";
    text = Swapped(text, "\"band\": [0.9, 1]", "\"band\": [0, 1]");
    text = Swapped(text, "\"band\": [0.55, 0.85]", "\"band\": [0, 1]");
    text = Swapped(text, "\"band\": [0.65, 0.9]", "\"band\": [0, 1]");
    text = Swapped(text, "\"restCasualWin\": [0.9, 1]", "\"restCasualWin\": [0, 1]");
    text = Swapped(text, "\"casualSeconds\": [20, 60]", "\"casualSeconds\": [1, 600]");
    std::ofstream(curve) << text;

    const std::string err = scratch.assets() + "/../err.txt";
    GameRun run = RunGameBinary({"--generate-levels", "13-13", "--assets", scratch.assets()}, err);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string table = ReadAll(scratch.assets() + "/" + kLevelTableFile);
    std::vector<AdmittedLevel> levels;
    LoadError error;
    ASSERT_TRUE(ReadLevelTable(table, kLevelTableFile, levels, error)) << error.ToString();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].level, 13);
    EXPECT_EQ(levels[0].expertWins, 1);
    EXPECT_EQ(levels[0].expertRuns, 1);
    LevelGenData data;
    std::string why;
    ASSERT_TRUE(LoadLevelGenData(scratch.assets(), data, why)) << why;
    EXPECT_EQ(levels[0].hash, DocumentHash(GenerateLevel(data, 13, levels[0].candidate)));

    // Again: the level is what was admitted, so nothing is played or written.
    std::ofstream(scratch.assets() + "/" + kLevelTableFile, std::ios::app) << " ";
    run = RunGameBinary({"--generate-levels", "13-13", "--assets", scratch.assets()}, err);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(scratch.assets() + "/" + kLevelTableFile), table + " ") << "written again";

    run = RunGameBinary({"--generate-levels", "5-13", "--assets", scratch.assets()}, err);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the curve makes levels 13-200"), std::string::npos) << run.err;
}

} // namespace
