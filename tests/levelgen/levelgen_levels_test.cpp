// Generated levels: the same number and candidate give the same document,
// documents load through the ordinary loader and pass the level check, the
// shipped table's hashes are what the generator makes today, and the game's
// level list goes on over the table's levels.
#include "levelgen/GeneratedLevels.h"
#include "levelgen/LevelGenerator.h"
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
        for (uint64_t candidate : {0, 1, 2}) {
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

TEST(GeneratedLevel, TheLevelListGoesOnOverTheTable) {
    std::vector<AdmittedLevel> table;
    std::string error;
    ASSERT_TRUE(LoadLevelTable(VOLLEY_ASSETS_DIR, table, error)) << error;
    TestWorld w;
    ASSERT_TRUE(LoadGameProject(w.world(), error)) << error;
    SceneManager& scenes = w->scenes();
    ASSERT_EQ(scenes.sceneCountInBuildSettings(), 13 + int(table.size()));
    if (table.empty()) return;
    EXPECT_EQ(scenes.ScenePathAt(13), "generated/level13");
    EXPECT_EQ(scenes.ScenePathAt(12), "scenes/level12.json");
    const int last = table.back().level;
    Scene* scene = scenes.LoadSceneNow(GeneratedLevelPath(last), &error);
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_EQ(scene->buildIndex(), last);
    EXPECT_FALSE(scenes.IsMadeScene(GeneratedLevelPath(last + 1)));
}

} // namespace
