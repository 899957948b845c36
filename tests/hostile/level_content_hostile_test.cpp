// Level files that load but ask for too much or for nothing: the designers'
// check names each value once with its pointer, the game brings it within the
// level bounds with one warning, and a gate pass stays within the pool.
#include "LevelBounds.h"
#include "archery/ArcheryWorld.h"
#include "archery/MultiplyArrow.h"
#include "arena/EnemySpawner.h"
#include "kit/PoolGenerator.h"
#include "platform/data/ProjectFile.h"
#include "support/GameProcess.h"
#include "support/HostileAssets.h"
#include "support/LevelCheckRun.h"
#include "support/TestWorld.h"
#include "tools/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// Takes one small valid level and spoils it by text replacement, then follows the result down two
// paths. The designers' check reads the text and must answer with one problem at the right JSON
// pointer; the game's loader builds a scene from it, where the clamp must leave values within the
// level bounds. The table drives the first path, while the tests after it cover many objects,
// clamping on load and arrows multiplied in flight. An edit has to match the level's text exactly,
// spaces included, so changing the small level can mean changing the strings here.
const std::string& kLevel = kSmallLevel;

std::string Replaced(const std::string& from, const std::string& to) {
    return ReplacedIn(kLevel, from, to);
}

// The file name is only a label for the text handed over; it comes back in the file field of a
// problem.
std::vector<LevelProblem> Check(const std::string& json) {
    return CheckLevelText(json, "scenes/hostile.json", true);
}

// Gives an empty string when there are no problems, so a test can compare with "" and print the
// unexpected ones on failure.
std::string Lines(const std::vector<LevelProblem>& problems) {
    std::string text;
    for (const LevelProblem& p : problems)
        text += FormatProblem(p) + "\n";
    return text;
}

// One edit of the level and the problem it must cause. The pointer is compared whole, the message
// only as a part of the full text.
struct Hostile {
    const char* what;
    std::string from, to;
    std::string pointer, message;
};

// Must stand before the table, which builds its pointers from it while the file's globals are
// initialised in order. Below it, child 0 is the platform and child 1 holds the gates.
const std::string kCluster = "/objects/2/children/0/children/";

// In a JSON pointer a slash inside a key is written ~1, so the key
// "Circle/Frame/Volume:MultiplyArrow" appears as "Circle~1Frame~1Volume:MultiplyArrow". A value
// taken out of the file has no place of its own, so its problem points at the object, as with
// finalBoosterMultiplier at /objects/1. The 30 by 30 grid keeps both sides under 40 and breaks
// only the limit on the product, 900 against 200.
const Hostile kHostile[] = {
    {"100,000 enemies in a row", R"("enemiesInRow": 3)", R"("enemiesInRow": 100000)",
     kCluster + "0/set/Enemies:EnemySpawner/enemiesInRow",
     "EnemySpawner.enemiesInRow is 100000; at most 40"},
    {"a grid past its bound", R"("enemiesInRow": 3, "enemiesInLine": 2)",
     R"("enemiesInRow": 30, "enemiesInLine": 30)",
     kCluster + "0/set/Enemies:EnemySpawner/enemiesInLine",
     "EnemySpawner lays out 900 enemies; at most 200 a grid"},
    {"a pool of ten million", R"("arrowsAmount": 12})",
     R"("arrowsAmount": 12}, "Pools:PoolGenerator": {"pools": [{"prefab": "templates/archery/arrow.json", "count": 10000000}]})",
     "/objects/1/set/Pools:PoolGenerator/pools",
     "PoolGenerator.pools[0].count is 10000000; at most 500"},
    {"a gate multiplier of 2^31 - 1", R"("name": "x2", "position")",
     R"("name": "x2", "set": {"Circle/Frame/Volume:MultiplyArrow": {"multiplier": 2147483647}}, "position")",
     kCluster + "1/children/0/children/0/set/Circle~1Frame~1Volume:MultiplyArrow/multiplier",
     "MultiplyArrow.multiplier is 2147483647; at most 50"},
    {"no finalBoosterMultiplier", R"(, "finalBoosterMultiplier": 3)", "", "/objects/1",
     "Bow.finalBoosterMultiplier is 0; at least 1"},
    {"200 arrows and one more", R"("arrowsAmount": 12)", R"("arrowsAmount": 201)",
     "/objects/1/set/Supply:ArrowManager/arrowsAmount", "ArrowManager.arrowsAmount is 201"},
    {"a platform scaled 10^38", R"("position": [0, 0, 24],)",
     R"("position": [0, 0, 24], "scale": [1e38, 1, 1],)", kCluster + "0/scale",
     "the scale has an axis beyond 100 times"},
    {"a platform 10^30 units aside", R"("position": [0, 0, 24])", R"("position": [1e30, 0, 24])",
     kCluster + "0/position", "the position has a coordinate beyond 10000 units"},
    {"a position beyond a float", R"("position": [0, 0, 24])", R"("position": [0, 1e308, 24])",
     kCluster + "0/position/1", "expected a number within the range of a float"},
    {"a position with a string in it", R"("position": [0, 0, 24])", R"("position": [0, "up", 24])",
     kCluster + "0/position/1", "expected a number, found a string"},
    {"no arrows", R"("arrowsAmount": 12)", R"("arrowsAmount": 0)",
     "/objects/1/set/Supply:ArrowManager/arrowsAmount",
     "has 0 arrows: the level is lost before the first shot"},
    {"a shooting point under no platform", R"({"ref": "finish/Final Platform/Shoot Point"}])",
     R"({"ref": "c1g"}, {"ref": "finish/Final Platform/Shoot Point"}])",
     "/objects/1/set/Player:PlayerMove/shootPoints/1",
     "PlayerMove.shootPoints[1] 'Platforms/Cluster 1/Gates' lies under no platform"},
    {"an empty shooting point", R"({"ref": "finish/Final Platform/Shoot Point"}])",
     R"(null, {"ref": "finish/Final Platform/Shoot Point"}])",
     "/objects/1/set/Player:PlayerMove/shootPoints/1", "PlayerMove.shootPoints[1] is empty"},
    {"a finish crowd of 0", R"("position": [0, 0, 50]})",
     R"("position": [0, 0, 50], "set": {"Finish Area/Crowd:FinishEnemySpawn": {"enemiesInRow": 0}}})",
     "/objects/3/set/Finish Area~1Crowd:FinishEnemySpawn/enemiesInRow",
     "has 0 enemies: the level is won on reaching the finish"},
    {"a platform with 0 enemies", R"("enemiesInLine": 2)", R"("enemiesInLine": 0)",
     kCluster + "0/set/Enemies:EnemySpawner/enemiesInLine",
     "the platform 'Platforms/Cluster 1/Platform' has 0 enemies (3 x 0)"},
};

TEST(HostileLevelContent, TheCheckNamesEachValueOnceWithItsPointer) {
    // The untouched level must be free of problems, or the single problem expected below couldn't
    // be put down to the edit.
    ASSERT_EQ(Lines(Check(kLevel)), "");
    for (const Hostile& c : kHostile) {
        SCOPED_TRACE(c.what);
        const std::vector<LevelProblem> problems = Check(Replaced(c.from, c.to));
        // Stops the test unless there is exactly one, since the lines below index the first
        // problem.
        ASSERT_EQ(problems.size(), 1u) << Lines(problems);
        EXPECT_EQ(problems[0].file, "scenes/hostile.json");
        EXPECT_EQ(problems[0].pointer, c.pointer) << problems[0].message;
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST(HostileLevelContent, AShortBossColourListIsOneProblemAtTheBoss) {
    const std::string boss = R"({"objects": [
      {"name": "Arena", "children": [{"name": "Boss", "behaviours": [{"type": "Boss",
        "blinkVarColor": ["#FF0000", "#00FF00", "#0000FF"]}]}]}]})";
    std::vector<LevelProblem> colours;
    // This bare scene is no full level, so other complaints are set aside and only those about the
    // colour list are counted.
    for (const LevelProblem& p : Check(boss))
        if (p.message.find("blinkVarColor") != std::string::npos) colours.push_back(p);
    ASSERT_EQ(colours.size(), 1u) << Lines(colours);
    EXPECT_EQ(colours[0].pointer, "/objects/0/children/0");
    EXPECT_NE(colours[0].message.find("holds 3 stage colours, not 10"), std::string::npos);
}

// Many objects of one name, and more without one: each keeps its own pointer.
TEST(HostileLevelContent, PointersStayRightAmongThousandsOfObjects) {
    const std::string theme = R"({"template": "templates/level/theme_meadow.json"},)";
    std::string many;
    // Odd turns add a Rock and even turns an object with no name, 1500 of each. Placed before the
    // theme, they move the object at index 1 to index 3001, the number expected in the pointer.
    for (int i = 0; i < 3000; ++i)
        many += i % 2 ? R"({"name": "Rock"},)" : "{},";
    std::string level = Replaced(theme, many + theme);
    const std::string last = R"({"ref": "finish/Final Platform/Shoot Point"}])";
    level.replace(level.find(last), last.size(), R"({"ref": "rock"}, )" + last);
    // The last "]}" closes the object list, so this appends one more Rock, the only one with the
    // id that the new shooting point refers to. Its name is shared by 1500 others, so a lookup by
    // name could not tell them apart.
    level.replace(level.rfind("]}"), 2, R"(, {"id": "rock", "name": "Rock"}]})");
    const std::vector<LevelProblem> problems = Check(level);
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_EQ(problems[0].message, "PlayerMove.shootPoints[1] 'Rock' lies under no platform");
    EXPECT_EQ(problems[0].pointer, "/objects/3001/set/Player:PlayerMove/shootPoints/1");
}

TEST(HostileLevelContent, TheGameBringsEachValueWithinItsBoundWithOneWarning) {
    TestWorld w;
    std::string error;
    ASSERT_TRUE(LoadProject(w.world(), "project.json", error)) << error;
    Log::SetEcho(false);
    // The clamp runs from the scene-loaded event, so it has to be hooked up before the level is
    // loaded.
    w->scenes().sceneLoaded.Add([](Scene* scene) { LevelBounds::Clamp(*scene); });
    std::string text = kLevel;
    for (
        const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
            {R"("enemiesInRow": 3)", R"("enemiesInRow": 100000)"},
            {R"("name": "x2", "position")",
             R"("name": "x2", "set": {"Circle/Frame/Volume:MultiplyArrow": {"multiplier": 2147483647}}, "position")"},
            {R"("arrowsAmount": 12})",
             R"("arrowsAmount": 12}, "Pools:PoolGenerator": {"pools": [{"prefab": "templates/archery/arrow.json", "count": 10000000}]})"},
            {R"("position": [0, 0, 24],)",
             R"("position": [0, 0, 24], "scale": [1e38, -1e38, 1],)"}})
        text.replace(text.find(from), from.size(), to);
    // Lines logged while the project loaded are dropped, so the count at the end covers this level
    // alone.
    Log::ClearLines();
    Scene* scene = w.LoadJson(text, "scenes/hostile.json");
    // Echo is turned back on before the assertion, which would otherwise return with the log still
    // muted for later tests.
    Log::SetEcho(true);
    ASSERT_NE(scene, nullptr);
    const SceneObject* c1a = scene->GetRootObjects()[2]->GetChild(0)->GetChild(0);
    const EnemySpawner* spawner = c1a->GetBehaviourInChildren<EnemySpawner>(true);
    EXPECT_EQ(spawner->enemiesInRow, LevelBounds::kMaxGridSide);
    // Was not edited, so it shows that the clamp leaves a value already in range alone.
    EXPECT_EQ(spawner->enemiesInLine, 2);
    // The clamp limits the size of an axis and keeps its sign: 1e38 becomes 100, -1e38 becomes
    // -100, and 1 stays.
    EXPECT_EQ(c1a->localScale(), Vector3(100, -100, 1));
    std::vector<MultiplyArrow*> gates;
    std::vector<PoolGenerator*> pools;
    for (SceneObject* root : scene->GetRootObjects()) {
        for (MultiplyArrow* g : root->GetBehavioursInChildren<MultiplyArrow>(true))
            gates.push_back(g);
        for (PoolGenerator* g : root->GetBehavioursInChildren<PoolGenerator>(true))
            pools.push_back(g);
    }
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0]->pools.at(0).count, LevelBounds::kMaxPoolCount);
    int fifty = 0;
    // The comparison adds 1 or 0, so a total of 1 means the edited gate was capped and no other
    // gate sits at the maximum.
    for (MultiplyArrow* g : gates)
        fifty += g->multiplier == LevelBounds::kMaxMultiplier;
    EXPECT_EQ(fifty, 1);
    int warnings = 0;
    for (const LogLine& line : Log::Lines())
        warnings += line.level == LogLevel::Warning &&
                    line.message.find("brought within range") != std::string::npos;
    // Four edits give four warnings; the two bad axes of the one scale share a single line.
    EXPECT_EQ(warnings, 4);
}

// The pool hands its copies out in turn: a gate of a million makes no more
// clones than the pool holds, and the list of arrows in flight stays short.
TEST(HostileLevelContent, AGatePassCostsAtMostThePoolsSize) {
    ArcheryWorld a;
    // Builds one gate as a piece of the object list, with a trailing comma so that pieces can be
    // joined. The collider is 8 units wide and high to catch the arrows in flight.
    const auto gate = [](const char* name, float z) {
        return std::string(R"({"template": "templates/archery/multiplier_gate.json", "name": ")") +
               name + R"(", "position": [0, 2, )" + std::to_string(z) +
               R"(], "set": {"MultiplyArrow": {"multiplier": 1000000},
                 "Circle/Frame/Volume:BoxCollider": {"size": [8, 8, 0.8]}}},)";
    };
    // The second gate stands behind the first, so clones made at z = 6 can be multiplied again at
    // z = 12.
    ASSERT_TRUE(a.Load({.poolSize = 12, .objects = gate("g1", 6) + gate("g2", 12)}));
    a.Shoot(25);
    size_t most = 0;
    for (int frame = 0; frame < 90; ++frame) {
        a.w.Step();
        most = std::max(most, a.holder().arrows.size());
        // The list may hold up to 64 entries but only 12 different objects, since a copy handed
        // out again can appear in it twice. The set counts the objects, the list's size its
        // entries.
        std::unordered_set<const SceneObject*> distinct;
        for (const Ref<SceneObject>& r : a.holder().arrows)
            distinct.insert(r.get());
        EXPECT_LE(distinct.size(), 12u) << "frame " << frame;
    }
    // Without this, the upper limits would also hold if the arrow missed both gates.
    EXPECT_GT(most, 1u) << "the gates made clones";
    EXPECT_LE(most, 64u);
}

} // namespace
