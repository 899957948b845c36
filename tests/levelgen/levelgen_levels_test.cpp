// Generated levels: the same number and candidate give the same document,
// documents load through the ordinary loader and pass the level check, the
// shipped table's hashes are what the generator makes today, and the game's
// level list goes on over the table's levels.
#include "levelgen/GeneratedLevels.h"
#include "levelgen/LevelGenerator.h"
#include "support/GeneratedAssets.h"
#include "support/LevelCheckRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LevelGenData Data() {
    LevelGenData data;
    std::string error;
    EXPECT_TRUE(LoadLevelGenData(VOLLEY_ASSETS_DIR, data, error)) << error;
    return data;
}

TEST(GeneratedLevel, SameNumberAndCandidateSameDocument) {
    const LevelGenData data = Data();
    const std::string a = GenerateLevel(data, 37, 4);
    EXPECT_EQ(a, GenerateLevel(data, 37, 4));
    EXPECT_EQ(DocumentHash(a), DocumentHash(GenerateLevel(Data(), 37, 4)));
    EXPECT_NE(a, GenerateLevel(data, 37, 5));
    EXPECT_NE(a, GenerateLevel(data, 38, 4));
    EXPECT_EQ(DocumentHash(""), "cbf29ce484222325");
    EXPECT_EQ(DocumentHash("a"), "af63dc4c8601ec8c");
}

// Levels where each kind of piece enters, bosses, rest levels and late ones:
// every candidate tried here is a level the check finds sound.
TEST(GeneratedLevel, DocumentsLoadAndPassTheLevelCheck) {
    const LevelGenData data = Data();
    for (int n : {13, 14, 16, 20, 21, 23, 33, 57, 100, 149, 200})
        for (uint64_t candidate : {0, 1}) {
            const std::string text = GenerateLevel(data, n, candidate);
            const std::string name = GeneratedLevelPath(n);
            std::string lines;
            for (const LevelProblem& p : CheckLevelText(text, name, true))
                lines += FormatProblem(p) + "\n";
            EXPECT_EQ(lines, "") << name << " candidate " << candidate;
        }
}

// A piece's first level uses it and says what it does; a boss level has a boss.
TEST(GeneratedLevel, NewPiecesComeWithTheirHintAndBossesEveryTenthLevel) {
    const LevelGenData data = Data();
    for (const Piece& piece : data.pieces.pieces) {
        if (piece.hint.empty()) continue;
        const std::string text = GenerateLevel(data, piece.from, 0);
        EXPECT_NE(text.find(piece.hint), std::string::npos) << piece.from;
        EXPECT_EQ(GenerateLevel(data, piece.from - 1, 0).find(piece.hint), std::string::npos);
    }
    EXPECT_NE(GenerateLevel(data, 16, 0).find("split_gate.json"), std::string::npos);
    EXPECT_EQ(GenerateLevel(data, 15, 0).find("split_gate.json"), std::string::npos);
    for (int n = 13; n <= 200; ++n) {
        const std::string text = GenerateLevel(data, n, 0);
        EXPECT_EQ(text.find("boss_arena.json") != std::string::npos, n % 10 == 0) << n;
        EXPECT_EQ(text.find("finish.json") != std::string::npos, n % 10 != 0) << n;
    }
}

TEST(GeneratedLevel, GeneratedLevelPathsReadBack) {
    EXPECT_EQ(GeneratedLevelNumber(GeneratedLevelPath(57)), 57);
    for (const char* other : {"scenes/level5.json", "generated/level", "generated/level07",
                              "generated/level7x", "generated/level-7"})
        EXPECT_EQ(GeneratedLevelNumber(other), 0) << other;
}

// The table's levels are what the generator makes now: a change to the code
// or the data that alters a shipped level fails here until it is admitted again.
TEST(GeneratedLevel, TheTableHashesAreTheDocumentsMadeToday) {
    const LevelGenData data = Data();
    std::vector<AdmittedLevel> table;
    std::string error;
    ASSERT_TRUE(LoadLevelTable(VOLLEY_ASSETS_DIR, table, error)) << error;
    for (const AdmittedLevel& e : table)
        EXPECT_EQ(DocumentHash(GenerateLevel(data, e.level, e.candidate)), e.hash)
            << "level " << e.level << " is no longer the admitted one: run volley "
            << "--generate-levels " << e.level << "-" << e.level;
}

// The shipped table leaves no level out: the game plays 1 to 200.
TEST(GeneratedLevel, TheLevelListGoesOnOverTheShippedTable) {
    std::string error;
    TestWorld w;
    ASSERT_TRUE(LoadGameProject(w.world(), error)) << error;
    SceneManager& scenes = w->scenes();
    ASSERT_EQ(scenes.sceneCountInBuildSettings(), 201);
    EXPECT_EQ(scenes.ScenePathAt(12), "scenes/level12.json");
    EXPECT_EQ(scenes.ScenePathAt(13), "generated/level13");
    Scene* scene = scenes.LoadSceneNow(GeneratedLevelPath(200), &error);
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_EQ(scene->buildIndex(), 200);
    EXPECT_FALSE(scenes.IsMadeScene(GeneratedLevelPath(201)));
}

// A level not yet admitted ends the list there; a table that would take a
// hand-made level's number stops the start with the place in the file.
TEST(GeneratedLevel, AGapEndsTheListAndAClashStopsTheStart) {
    {
        const GeneratedAssets scratch({{.level = 13, .hash = "0000000000000000"},
                                       {.level = 14, .hash = "0000000000000000"},
                                       {.level = 16, .hash = "0000000000000000"}});
        TestWorld w(1, 1.0 / 60, scratch.assets());
        std::string error;
        ASSERT_TRUE(LoadGameProject(w.world(), error)) << error;
        EXPECT_EQ(w->scenes().sceneCountInBuildSettings(), 15);
        EXPECT_TRUE(w.LogContains(LogLevel::Warning, "level 15 is not admitted"));
        EXPECT_FALSE(w->scenes().IsMadeScene(GeneratedLevelPath(16)));
    }
    {
        const GeneratedAssets scratch({{.level = 12, .hash = "0000000000000000"}});
        TestWorld w(1, 1.0 / 60, scratch.assets());
        std::string error;
        EXPECT_FALSE(LoadGameProject(w.world(), error));
        EXPECT_NE(error.find("levelgen/levels.json: /levels/0/level"), std::string::npos) << error;
    }
}

} // namespace
