// The generator's curve and pieces files: broken ones are refused whole with
// the file and the place in it, and the curve has the shape levels rely on.
#include "levelgen/LevelCurve.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelPieces.h"
#include "levelgen/LevelTable.h"
#include "platform/core/TextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds the curve, pieces and table readers sound and deliberately broken text and checks the
// error they give back, then checks the shape of the shipped curve. The refusal tests share one
// pattern: take sound text, change one spot with Replaced, and compare the pointer and message
// with a row of Broken. Rows quote the assets literally, so an edit to the curve or pieces file
// can need the same edit here.
std::string Shipped(const char* file) {
    std::string text, error;
    EXPECT_TRUE(ReadTextFile(std::string(VOLLEY_ASSETS_DIR) + "/" + file, text, error)) << error;
    return text;
}

// Changes the first match and leaves later ones alone, so a row's text must first occur at the
// place its pointer names. Text that is not found is reported here, which tells a stale row from a
// reader that accepts a fault.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// One row: the text to change, its replacement, the JSON pointer the error must carry and a part
// of its message. An empty pointer means the whole document, as when a top-level field is missing
// or the JSON does not parse.
struct Broken {
    const char* from;
    const char* to;
    const char* pointer;
    const char* says;
};

TEST(LevelGenData, ShippedFilesRead) {
    LevelGenData data;
    std::string error;
    ASSERT_TRUE(LoadLevelGenData(VOLLEY_ASSETS_DIR, data, error)) << error;
    EXPECT_EQ(data.curve.first, 13);
    EXPECT_EQ(data.curve.last, 200);
    EXPECT_FALSE(data.pieces.pieces.empty());
}

TEST(LevelGenData, ABrokenCurveIsRefusedWithItsPointer) {
    const std::string curve = Shipped(kCurveFile);
    const Broken cases[] = {
        {"\"seed\": 30", "\"seed\": -1", "/seed", "whole number"},
        {"\"tooth\": 5", "\"tooth\": \"5\"", "/tooth", "a string"},
        {"\"restAt\": [1]", "\"restAt\": [9]", "/restAt/0", "from 1 to 5"},
        {"\"rise\": [0.1, 0.75]", "\"rise\": [0.75, 0.1]", "/rise", "least <= most"},
        {"\"clusters\": 1.5", "\"clusters\": 9", "/easy/clusters", "from 1 to 4"},
        {"\"gateSlide\": 1.8", "\"gateSlid\": 1.8", "/easy/gateSlid", "unknown field"},
        {"\"upTo\": 1,", "\"upTo\": 0.2,", "/casualWin/2/upTo", "rising"},
        {"\"casualRuns\": 10", "\"casualRuns\": 0", "/admission/casualRuns", "from 1"},
        {"\"bossEvery\": 10,", "", "", "missing \"bossEvery\""},
        {"\"tooth\": 5,", "\"tooth\": 5,,", "", "not valid JSON"},
        {"\"restCasualWin\": [0.9, 1]", "\"restCasualWin\": [0.9]", "/restCasualWin", "array of 2"},
    };
    for (const Broken& b : cases) {
        LevelCurve out;
        // 77 differs from the shipped tooth of 5, so a reader that fills the curve as it goes, or
        // clears it on failure, is caught below.
        out.tooth = 77;
        LoadError error;
        EXPECT_FALSE(ReadLevelCurve(Replaced(curve, b.from, b.to), kCurveFile, out, error)) << b.to;
        EXPECT_EQ(error.file, kCurveFile);
        EXPECT_EQ(error.pointer, b.pointer) << b.to << ": " << error.ToString();
        EXPECT_NE(error.message.find(b.says), std::string::npos) << error.ToString();
        EXPECT_EQ(out.tooth, 77) << "a refused file changes nothing";
    }
}

TEST(LevelGenData, BrokenPiecesAreRefusedWithTheirPointer) {
    const std::string pieces = Shipped(kPiecesFile);
    // Pieces stand in order of the level they enter: piece 7 enters at 16, so moving piece 8 from
    // 23 to 15 breaks the order. With the multiplier piece cut out there is no entry to point at,
    // so the pointer names the list.
    const Broken cases[] = {
        {"\"kind\": \"split\"", "\"kind\": \"spilt\"", "/pieces/7/kind", "unknown kind"},
        {"\"from\": 16", "\"from\": 14", "/pieces/7/from", "one at a time"},
        {"\"from\": 23", "\"from\": 15", "/pieces/8/from", "by the level they enter"},
        {"[3, 2], [4, 2]", "[4, 2], [3, 2]", "/grids/1", "smallest"},
        {"[3, 2]", "[3, 9]", "/grids/0/1", "from 1 to 7"},
        {"\"multipliers\": [2, 3", "\"multipliers\": [1, 3", "/multipliers/0", "from 2"},
        {"\"templates/level/theme_meadow.json\"", "7", "/themes/0", "string"},
        {"{ \"kind\": \"multiplier\", \"from\": 13 },", "", "/pieces", "\"multiplier\" piece"},
        {"\"themes\"", "\"theme\"", "/theme", "unknown field"},
    };
    for (const Broken& b : cases) {
        LevelPieces out;
        LoadError error;
        EXPECT_FALSE(ReadLevelPieces(Replaced(pieces, b.from, b.to), kPiecesFile, out, error))
            << b.to;
        EXPECT_EQ(error.file, kPiecesFile);
        EXPECT_EQ(error.pointer, b.pointer) << b.to << ": " << error.ToString();
        EXPECT_NE(error.message.find(b.says), std::string::npos) << error.ToString();
        // A fault in piece 7 comes after seven sound ones, and none of those may be left in the
        // result.
        EXPECT_TRUE(out.pieces.empty());
    }
}

TEST(LevelGenData, ABrokenTableIsRefusedWithItsPointer) {
    const std::string good = LevelTableText(
        {{.level = 13, .hash = "0123456789abcdef"}, {.level = 14, .hash = "00000000000000ff"}});
    std::vector<AdmittedLevel> out;
    LoadError error;
    ASSERT_TRUE(ReadLevelTable(good, kLevelTableFile, out, error)) << error.ToString();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].hash, "00000000000000ff");
    const Broken cases[] = {
        {"\"level\": 14", "\"level\": 13", "/levels/1/level", "after 13"},
        {"\"0123456789abcdef\"", "\"0123\"", "/levels/0/hash", "16 hex digits"},
        {"\"candidate\": 0", "\"candidate\": -2", "/levels/0/candidate", "whole number"},
        {"\"tried\": 0", "\"tries\": 0", "/levels/0/tries", "unknown field"},
    };
    for (const Broken& b : cases) {
        EXPECT_FALSE(ReadLevelTable(Replaced(good, b.from, b.to), kLevelTableFile, out, error));
        EXPECT_EQ(error.pointer, b.pointer) << b.to << ": " << error.ToString();
        EXPECT_NE(error.message.find(b.says), std::string::npos) << error.ToString();
    }
}

// The saw-tooth: each tooth climbs, its rest level drops below the level
// before it, every tenth level is a boss, and the floor rises over the levels.
TEST(LevelCurveShape, RisingSawToothWithRestsAndABossEveryTenth) {
    LevelGenData data;
    std::string error;
    ASSERT_TRUE(LoadLevelGenData(VOLLEY_ASSETS_DIR, data, error)) << error;
    const LevelCurve& c = data.curve;
    for (int n = c.first; n <= c.last; ++n) {
        const LevelPlace p = PlaceOf(c, n);
        EXPECT_EQ(p.boss, n % 10 == 0) << n;
        // With the shipped tooth of 5 the rests are 16, 21, 26 and so on; 19 is not one, since 18
        // % 5 is 3.
        EXPECT_EQ(p.rest, !p.boss && (n - 1) % c.tooth == 0) << n;
        // For the first level this asks for level 12, below the curve, so the comparisons that use
        // it are guarded by n > c.first.
        const LevelPlace before = PlaceOf(c, n - 1);
        if (p.rest && n > c.first) EXPECT_LT(p.difficulty, before.difficulty) << n;
        // The climb is checked within a tooth, 17 over 16 up to 19 over 18; a boss and the level
        // after it are left out.
        if (!p.rest && !p.boss && !before.boss && n > c.first)
            EXPECT_GT(p.difficulty, before.difficulty) << n;
        EXPECT_LE(p.casualLeast, p.casualMost);
    }
    // Both are the first level of a tooth, since 20 and 190 divide by 5, so the difference shows
    // the rising floor and not the place in the tooth.
    EXPECT_LT(PlaceOf(c, 21).difficulty, PlaceOf(c, 191).difficulty);
    EXPECT_GT(PlaceOf(c, 121).casualLeast, PlaceOf(c, 124).casualLeast) << "rest levels are easier";
    EXPECT_GE(PlaceOf(c, 14).casualLeast, 0.9) << "early levels";
}

} // namespace
