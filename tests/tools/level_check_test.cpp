/*
 * Gives the level check one hand-written level that passes, then copies of it with a single piece
 * of text replaced, and looks for the expected problem at the expected JSON pointer. The pointers
 * count positions in kSoundLevel, so adding or moving an object or behaviour there shifts them.
 * The last test leaves the made-up level and has the game binary check the shipped ones.
 */
#include "support/TestWorld.h"
#include "tools/LevelCheck.h"

#include "platform/data/ProjectFile.h"

#include "support/GameProcess.h"
#include "support/LevelCheckRun.h"

#include <gtest/gtest.h>

namespace {

// The smallest sound level: a player with a bow, a supply with a pooled arrow,
// a score keeper, one final platform, a x2 gate and a finish crowd.
const std::string kSoundLevel = R"({"objects": [
  {"name": "Pools", "behaviours": [{"type": "PoolManager"},
    {"type": "PoolGenerator", "pools": [{"prefab": "templates/archery/arrow.json", "count": 4}]}]},
  {"name": "Player", "behaviours": [{"type": "PlayerMove",
    "shootPoints": [{"ref": "start"}, {"ref": "final/Point"}]}],
   "children": [{"name": "Bow", "behaviours": [{"type": "Bow"}]}]},
  {"id": "start", "name": "Start"},
  {"name": "Supply", "behaviours": [{"type": "ArrowManager", "arrowsAmount": 5,
    "arrowPref": "templates/archery/arrow.json"}]},
  {"name": "Score", "behaviours": [{"type": "ScoreManager"}]},
  {"name": "Platforms", "behaviours": [{"type": "PlatformManager"}], "children": [
    {"id": "final", "name": "Final", "behaviours": [{"type": "Platform", "isFinal": true}],
     "children": [{"name": "Point"}]}]},
  {"name": "Gate", "behaviours": [{"type": "MultiplyArrow", "multiplier": 2,
    "arrowPref": "templates/archery/arrow.json"}]},
  {"name": "Crowd", "behaviours": [{"type": "FinishEnemySpawn", "enemiesInRow": 2,
    "enemiesInLine": 2}]}
]})";

// The path names no real file; it is what the problems carry as their file, and the tests below
// compare against it.
std::vector<LevelProblem> Check(const std::string& json) {
    return CheckLevelText(json, "scenes/broken.json");
}

// One problem to a line, and an empty string for none, so a failed comparison prints the problems
// themselves.
std::string Lines(const std::vector<LevelProblem>& problems) {
    std::string text;
    for (const LevelProblem& p : problems)
        text += FormatProblem(p) + "\n";
    return text;
}

TEST(LevelCheck, TheSmallestSoundLevelHasNoProblem) {
    EXPECT_EQ(Lines(Check(kSoundLevel)), "");
}

TEST(LevelCheck, EachBrokenCopyNamesItsProblemWithItsPointer) {
    // One edit and the problem it has to cause. An empty pointer stands for a problem of the whole
    // level, such as a missing player, which has no single place in the text.
    struct Case {
        const char* what;
        std::string from, to;
        std::string pointer, message;
    };
    // Pointers count from 0: Pools is object 0 and Player object 1, so
    // /objects/1/behaviours/0/shootPoints/1 is the second point of PlayerMove, and the gate is
    // object 6. A `from` that spans two lines has to match the level's line break and indent
    // exactly, or ReplacedIn fails the test.
    const Case cases[] = {
        {"missing player", R"("children": [{"name": "Bow", "behaviours": [{"type": "Bow"}]}])",
         R"("children": [])", "", "no player with a bow"},
        {"no final platform", R"("isFinal": true)", R"("isFinal": false)", "", "no final platform"},
        {"last point not final", R"("isFinal": true)", R"("isFinal": false)",
         "/objects/1/behaviours/0/shootPoints/1",
         "the last shooting point 'Platforms/Final/Point'"},
        {"dangling reference", R"({"ref": "final/Point"})", R"({"ref": "final/Nowhere"})",
         "/objects/1/behaviours/0/shootPoints/1/ref", "no descendant \"Nowhere\""},
        {"gate multiplier 0", R"("multiplier": 2)", R"("multiplier": 0)",
         "/objects/6/behaviours/0/multiplier", "MultiplyArrow.multiplier is 0; at least 1"},
        {"point under no platform", R"({"ref": "final/Point"})", R"({"ref": "start"})",
         "/objects/1/behaviours/0/shootPoints/1", "lies under no platform"},
        {"unpooled arrow", R"("count": 4)", R"("count": 0)", "/objects/3",
         "no PoolGenerator entry with a count above 0 pools its arrowPref"},
        {"no arrows", R"("arrowsAmount": 5)", R"("arrowsAmount": 0)",
         "/objects/3/behaviours/0/arrowsAmount", "has 0 arrows"},
        {"no score keeper", R"({"type": "ScoreManager"})", R"({"type": "Light"})", "",
         "no ScoreManager"},
        {"no ending", R"({"type": "FinishEnemySpawn", "enemiesInRow": 2,
    "enemiesInLine": 2})",
         R"({"type": "Light"})", "", "neither a finish crowd"},
        {"boss short of colours", R"({"type": "FinishEnemySpawn", "enemiesInRow": 2,
    "enemiesInLine": 2})",
         R"({"type": "Boss", "blinkVarColor": ["#FF0000", "#00FF00", "#0000FF"]})", "/objects/7",
         "holds 3 stage colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LevelProblem> problems = Check(ReplacedIn(kSoundLevel, c.from, c.to));
        // One edit can cause several problems: turning isFinal off gives both the missing final
        // platform and the last shooting point that is not final. So one match among all the
        // problems is enough, with file and pointer equal and the message matched in part.
        bool found = false;
        for (const LevelProblem& p : problems)
            found = found || (p.file == "scenes/broken.json" && p.pointer == c.pointer &&
                              p.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "expected at \"" << c.pointer << "\": " << c.message << "\ngot:\n"
                           << Lines(problems);
    }
}

// The text breaks off inside the array, so parsing fails before there are any objects to check,
// and a single problem has to come back.
TEST(LevelCheck, TextThatIsNoJsonIsOneProblemOfTheFile) {
    const std::vector<LevelProblem> problems = Check("{\"objects\": [");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "scenes/broken.json");
}

// Runs through the binary, so it covers the command line switch and its exit status as well as the
// levels.
TEST(LevelCheck, EveryShippedLevelIsSound) {
    EXPECT_EQ(RunGame({"--check-levels"}), 0);
}

} // namespace
