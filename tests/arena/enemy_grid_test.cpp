/*
 * Checks how enemies are laid out in grids, for platforms through EnemySpawner and for the finish
 * through FinishEnemySpawn. Levels are built as JSON, a spawn is triggered by a direct call or by
 * the first step, and the children's world positions are compared with sums worked out by hand. A
 * grid starts at a corner object and can then be shifted as a whole, so that the mean of the
 * holder's children lands on a target in x and z. The enemy manager supplies the score value and
 * receives the new enemies, in its platform list or its finish list.
 */
#include "enemy_world.h"

#include "arena/EnemySpawner.h"
#include "arena/FinishEnemySpawn.h"

#include <cmath>

using arena_test::ArenaWorld;
using arena_test::LevelSpec;

namespace {

// A spawner holder at (5, 1, 20) with its grid corner outside it, turned half
// round; the spawner's fields come from the case.
LevelSpec SpawnerLevel(const std::string& spawnerFields, const std::string& holderChildren = "") {
    // spawnerFields follows a comma in the JSON, so it must hold at least one member.
    // holderChildren goes into the holder's child array, with positions relative to the holder at
    // (5, 1, 20).
    LevelSpec level;
    level.objects = R"({"id": "corner", "name": "Corner", "position": [-1, 1.5, 16],
        "rotation": [0, 180, 0]},
      {"name": "Holder", "position": [5, 1, 20],
       "behaviours": [{"type": "EnemySpawner", "enemyPref": "templates/enemies/enemy.json",
                       "enemySpawnPoint": {"ref": "corner"}, )" +
                    spawnerFields + R"(}],
       "children": [)" +
                    holderChildren + "]}";
    return level;
}

struct Mean {
    float x = 0, z = 0;
};

// Averages world positions over the direct children, adding each child's share in turn. A holder
// without children gives (0, 0), because the division sits inside the loop.
Mean MeanOfChildren(const SceneObject& holder) {
    Mean m;
    for (int i = 0; i < holder.childCount(); ++i) {
        m.x += holder.GetChild(i)->position().x / holder.childCount();
        m.z += holder.GetChild(i)->position().z / holder.childCount();
    }
    return m;
}

TEST(EnemyGrid, RowsRunAlongWorldXAndLinesAlongWorldZFromTheCorner) {
    ArenaWorld w(SpawnerLevel(R"("enemiesInRow": 3, "enemiesInLine": 2, "centerEnemies": false)"));
    EnemySpawner* spawner = w.Get<EnemySpawner>("Holder");
    spawner->SpawnEnemies(7);
    SceneObject* holder = w.Find("Holder");
    ASSERT_EQ(holder->childCount(), 6);
    ASSERT_EQ(w.enemies->enemies.size(), 6u);
    int n = 0;
    // Children are numbered with j running fastest, so n is i * 2 + j. For i = 2 and j = 1 that is
    // child 5 at x = -1 + 4 = 3 and z = 16 + 2 = 18. The corner's half turn rotates the enemies
    // but not the directions of the grid.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j, ++n) {
            SCOPED_TRACE("i " + std::to_string(i) + ", j " + std::to_string(j));
            SceneObject* enemy = holder->GetChild(n);
            EXPECT_EQ(w.enemies->enemies[n].get(), enemy) << "handed to the manager in grid order";
            EXPECT_NEAR(enemy->position().x, -1 + 2.0f * i, 1e-4f);
            EXPECT_NEAR(enemy->position().y, 1.5f, 1e-4f);
            EXPECT_NEAR(enemy->position().z, 16 + 2.0f * j, 1e-4f);
            EXPECT_NEAR(enemy->forward().z, -1, 1e-4f) << "turned like the corner";
            EXPECT_EQ(enemy->GetBehaviour<Enemy>()->scoreValue, 7);
        }
    }
}

TEST(EnemyGrid, CentringTable) {
    const std::string oldChild = R"({"name": "Already here", "position": [3, 0, 0]})";
    struct Case {
        const char* what;
        std::string fields;
        std::string children;
        int count;
        Mean before; // what FindCenter returns: the mean before the move
    };
    // The means follow from the corner (-1, 16). Three rows at spacing 2 stand at x -1, 1 and 3,
    // mean 1; four lines at 1.5 stand at z 16, 17.5, 19 and 20.5, mean 18.25. The old child's
    // local x of 3 puts it at world (8, 20).
    const Case cases[] = {
        {"3 by 2, spacing 2", R"("enemiesInRow": 3, "enemiesInLine": 2)", "", 6, {1, 17}},
        {"1 by 4, spacing 1.5",
         R"("enemiesInRow": 1, "enemiesInLine": 4, "offset": 1.5)",
         "",
         4,
         {-1, 18.25f}},
        {"no rows: the existing child is still centred",
         R"("enemiesInRow": 0, "enemiesInLine": 3)",
         oldChild,
         1,
         {8, 20}},
        {"no lines", R"("enemiesInRow": 2, "enemiesInLine": 0)", oldChild, 1, {8, 20}},
        {"the old child counts in the mean",
         R"("enemiesInRow": 2, "enemiesInLine": 1)",
         oldChild,
         3,
         {(8 - 1 + 1) / 3.0f, (20 + 16 + 16) / 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Automatic centring is off, so the grid is still at the corner when FindCenter is called.
        // Otherwise it would return the mean of a crowd that had already been moved.
        ArenaWorld w(SpawnerLevel(c.fields + R"(, "centerEnemies": false)", c.children));
        EnemySpawner* spawner = w.Get<EnemySpawner>("Holder");
        SceneObject* holder = w.Find("Holder");
        spawner->SpawnEnemies(10);
        ASSERT_EQ(holder->childCount(), c.count);
        std::vector<float> heights;
        for (int i = 0; i < holder->childCount(); ++i)
            heights.push_back(holder->GetChild(i)->position().y);

        // The call moves the children as well as returning a value, and what it returns is the
        // mean before the move, with y left at 0. Heights are therefore recorded first.
        const Vector3 before = spawner->FindCenter();
        EXPECT_NEAR(before.x, c.before.x, 1e-4f);
        EXPECT_FLOAT_EQ(before.y, 0);
        EXPECT_NEAR(before.z, c.before.z, 1e-4f);
        const Mean after = MeanOfChildren(*holder);
        EXPECT_NEAR(after.x, 5, 1e-4f) << "on the spawner's X";
        EXPECT_NEAR(after.z, 20, 1e-4f) << "on the spawner's Z";
        for (int i = 0; i < holder->childCount(); ++i)
            EXPECT_FLOAT_EQ(holder->GetChild(i)->position().y, heights[i]) << "heights stay";
    }
}

TEST(EnemyGrid, SpawningCentresOnlyWhenAsked) {
    for (bool centre : {true, false}) {
        SCOPED_TRACE(centre ? "centred" : "left at the corner");
        ArenaWorld w(SpawnerLevel(
            std::string(R"("enemiesInRow": 2, "enemiesInLine": 2, "centerEnemies": )") +
            (centre ? "true" : "false")));
        w.Get<EnemySpawner>("Holder")->SpawnEnemies(10);
        const Mean m = MeanOfChildren(*w.Find("Holder"));
        // Left at the corner, a 2 by 2 grid stands at x -1 and 1 and z 16 and 18, so its mean is
        // (0, 17).
        EXPECT_NEAR(m.x, centre ? 5 : 0, 1e-4f);
        EXPECT_NEAR(m.z, centre ? 20 : 17, 1e-4f);
    }
}

TEST(EnemyManagerSpawning, FillsEveryListedPlatformInOrderWithItsScoreValue) {
    LevelSpec level;
    // The list names b before a, while the objects are created a first, so the result shows which
    // order the spawning follows.
    level.platformFields =
        R"("allPlatforms": [{"ref": "b", "component": "Platform"}, {"ref": "a", "component": "Platform"},
                            {"ref": "bare", "component": "Platform"}])";
    // The id also forms the reference paths to the platform's own corner and enemy holder, so each
    // id has to be unique in the level.
    auto platform = [](const char* id, int x, int rows) {
        return std::string(R"({"id": ")") + id + R"(", "name": "Platform )" + id +
               R"(", "position": [)" + std::to_string(x) + R"(, 0, 10],
          "behaviours": [{"type": "Platform", "enemyHolder": {"ref": ")" +
               id + R"(/Enemies"}}],
          "children": [{"name": "Corner"},
            {"name": "Enemies", "behaviours": [{"type": "EnemySpawner",
              "enemyPref": "templates/enemies/enemy.json", "enemySpawnPoint": {"ref": ")" +
               id + R"(/Corner"}, "enemiesInRow": )" + std::to_string(rows) +
               R"(, "enemiesInLine": 1}]}]})";
    };
    level.objects = platform("a", -6, 1) + ",\n" + platform("b", 6, 2) + R"(,
      {"id": "bare", "name": "Bare", "behaviours": [{"type": "Platform"}]})";
    ArenaWorld w(level);
    // Set before the first step, because the platforms are filled during that step and the enemies
    // take their score value then.
    w.enemies->scoreValue = 12;
    w.tw.Step();
    // Two from b and one from a. The bare platform adds none and is reported in the log instead.
    ASSERT_EQ(w.enemies->enemies.size(), 3u);
    EXPECT_GT(w.enemies->enemies[0]->position().x, 0) << "platform b first, as listed";
    EXPECT_GT(w.enemies->enemies[1]->position().x, 0);
    EXPECT_LT(w.enemies->enemies[2]->position().x, 0);
    for (const Ref<SceneObject>& e : w.enemies->enemies)
        EXPECT_EQ(e->GetBehaviour<Enemy>()->scoreValue, 12);
    EXPECT_TRUE(w.tw.LogContains(LogLevel::Error, "platform 'Bare' has no EnemySpawner"));
}

TEST(FinishCrowd, IsLaidOutOnItsFirstFrameCentredOnItsCentreAndListedAsTheCrowd) {
    LevelSpec level;
    // Keeps the level's default crowd out, so the finish list holds exactly the 12 enemies laid
    // out here.
    level.crowd = 0;
    // The crowd object stands at x 30, far from the centre at (1, 5, 50), so the mean checked
    // below can only come from enemiesCenter. The centre's height of 5 differs from the corner's 0
    // to show that y is not moved.
    level.objects = R"({"id": "corner", "name": "Corner", "position": [-3, 0, 40]},
      {"id": "centre", "name": "Centre", "position": [1, 5, 50]},
      {"name": "Crowd", "position": [30, 0, 0], "behaviours": [{"type": "FinishEnemySpawn",
        "enemyPref": "templates/enemies/enemy.json", "enemySpawnPoint": {"ref": "corner"},
        "enemiesCenter": {"ref": "centre"}, "enemiesInRow": 4, "enemiesInLine": 3, "offset": 1.5}]})";
    ArenaWorld w(level);
    w.enemies->scoreValue = 11;
    w.tw.Step();
    SceneObject* crowd = w.Find("Crowd");
    ASSERT_EQ(crowd->childCount(), 12);
    EXPECT_EQ(w.enemies->finishEnemies.size(), 12u);
    EXPECT_TRUE(w.enemies->enemies.empty()) << "the crowd is not a platform's";
    const Mean m = MeanOfChildren(*crowd);
    EXPECT_NEAR(m.x, 1, 1e-4f);
    EXPECT_NEAR(m.z, 50, 1e-4f);
    EXPECT_NEAR(crowd->GetChild(0)->position().y, 0, 1e-4f) << "the centre's height is not taken";
    // Neighbouring children differ in z by the offset, so here too the line index runs fastest.
    EXPECT_NEAR(crowd->GetChild(1)->position().z - crowd->GetChild(0)->position().z, 1.5f, 1e-4f);
    EXPECT_EQ(crowd->GetChild(0)->GetBehaviour<Enemy>()->scoreValue, 11);
    EXPECT_TRUE(w.results.empty()) << "a crowd stands: nothing is decided";
}

} // namespace
