// Every level of the scene list loads headless without an error and holds what
// a level needs to be played: one player with a bow, a supply with arrows, a
// pool for every pooled template, the score and enemy managers, platforms
// under every shooting point but the first, a final platform, and a finish
// crowd or a boss.
#include "archery/ArrowGate.h"
#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/Boss.h"
#include "arena/EnemyManager.h"
#include "arena/EnemySpawner.h"
#include "arena/FinishEnemySpawn.h"
#include "arena/Platform.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "kit/PoolGenerator.h"
#include "platform/core/Scene.h"
#include "platform/data/ProjectFile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs one test for each scene that project.json lists after the first, loading it in a fresh
// TestWorld and inspecting the objects that come out. LevelPaths supplies the parameters, so a
// scene added to the list is tested with no change here. The test gathers behaviours with AllIn
// and checks the player, arrows, pools, platforms and finish in turn, using ASSERT where later
// lines would index or dereference what is checked. A last test feeds in a faulty level by hand
// and checks the refusal.
std::vector<std::string> LevelPaths() {
    std::ifstream in(std::string(VOLLEY_ASSETS_DIR) + "/project.json");
    const nlohmann::json project = nlohmann::json::parse(in);
    std::vector<std::string> scenes = project.at("scenes").get<std::vector<std::string>>();
    scenes.erase(scenes.begin()); // the main scene
    return scenes;
}

// Collects the scene's behaviours of one type, root by root. Those on the root itself come from
// the first loop, and the second drops them from the search through the children; listed twice, a
// lone player would count as two and fail the size checks below.
template <class T> std::vector<T*> AllIn(Scene& scene) {
    std::vector<T*> out;
    for (SceneObject* root : scene.GetRootObjects()) {
        for (T* b : root->GetBehaviours<T>())
            out.push_back(b);
        for (T* b : root->GetBehavioursInChildren<T>(true))
            if (&b->object() != root) out.push_back(b);
    }
    return out;
}

// The nearest platform at or above `o`.
Platform* PlatformOf(SceneObject* o) {
    for (; o; o = o->parent())
        if (Platform* p = o->GetBehaviour<Platform>()) return p;
    return nullptr;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, LoadsWithoutErrorsAndIsPlayable) {
    TestWorld tw;
    std::string error;
    ASSERT_TRUE(LoadProject(tw.world(), "project.json", error)) << error;
    Scene* scene = tw.LoadFile(GetParam());
    ASSERT_NE(scene, nullptr);
    // Read after the load, so an error logged while the scene was built fails the test even though
    // a scene came back.
    for (const LogLine& line : Log::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.message;

    const auto players = AllIn<PlayerMove>(*scene);
    ASSERT_EQ(players.size(), 1u) << "one player";
    SceneObject& player = players[0]->object();
    ASSERT_GT(player.childCount(), 0);
    EXPECT_NE(player.GetChild(0)->GetBehaviour<Bow>(), nullptr) << "the bow on the first child";

    const auto supplies = AllIn<ArrowManager>(*scene);
    ASSERT_EQ(supplies.size(), 1u) << "one arrow supply";
    EXPECT_GT(supplies[0]->arrowsAmount, 0);
    EXPECT_TRUE(supplies[0]->spawnPoint && supplies[0]->ghostArrow &&
                supplies[0]->arrowHolderObject);

    // Every pooled template that something takes from the pool has a pool.
    std::vector<const PoolObject*> pooled{supplies[0]->arrowPref.get()};
    // Gates whose effect does not clone are passed over, so they may leave their prefab unset.
    for (const ArrowGate* gate : AllIn<ArrowGate>(*scene))
        if (gate->Effect().Clones()) pooled.push_back(gate->ClonePrefab());
    const auto generators = AllIn<PoolGenerator>(*scene);
    ASSERT_EQ(generators.size(), 1u) << "one pool generator";
    for (const PoolObject* prefab : pooled) {
        ASSERT_NE(prefab, nullptr) << "a pooled template is not set";
        bool found = false;
        // Prefabs are matched by identity, not by name, and a pool with a count of 0 is treated as
        // no pool.
        for (const PoolData& pool : generators[0]->pools)
            found = found || (pool.prefab.get() == prefab && pool.count > 0);
        EXPECT_TRUE(found) << "no pool for " << prefab->object().name;
    }

    EXPECT_EQ(AllIn<ScoreManager>(*scene).size(), 1u) << "one score manager";
    EXPECT_EQ(AllIn<EnemyManager>(*scene).size(), 1u) << "one enemy manager";

    const auto managers = AllIn<PlatformManager>(*scene);
    ASSERT_EQ(managers.size(), 1u) << "one platform manager";
    const PlatformManager& pm = *managers[0];
    // An empty list would let the loop below pass without checking a single platform.
    ASSERT_FALSE(pm.allPlatforms.empty());
    for (const Ref<Platform>& p : pm.allPlatforms) {
        ASSERT_TRUE(p) << "an empty entry in allPlatforms";
        EXPECT_NE(p->object().GetBehaviourInChildren<EnemySpawner>(true), nullptr)
            << p->object().name << " has no enemy spawner";
    }

    // One jump per cluster: the start, then one point per cluster, the last on
    // the final platform.
    const auto clusters = AllIn<PlatformCluster>(*scene);
    const auto& points = players[0]->shootPoints;
    ASSERT_EQ(points.size(), clusters.size() + 1) << "a shooting point for every cluster";
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(points[i]) << "shooting point " << i << " is not set";
        // Point 0 is the start: it must be set but need not stand on a platform. With 3 clusters
        // there are 4 points, and of points 1 to 3 just the last must have a final platform under
        // it.
        if (i == 0) continue;
        Platform* under = PlatformOf(points[i].get());
        ASSERT_NE(under, nullptr) << "shooting point " << i << " is on no platform";
        EXPECT_EQ(under->isFinal, i + 1 == points.size()) << "shooting point " << i;
    }
    // Counted over the whole scene, since the loop above sees just the platforms under shooting
    // points and would miss a second final one elsewhere.
    int finals = 0;
    for (Platform* p : AllIn<Platform>(*scene))
        finals += p->isFinal ? 1 : 0;
    EXPECT_EQ(finals, 1) << "one final platform";
    for (PlatformCluster* c : clusters)
        EXPECT_FALSE(c->platforms.empty()) << c->object().name << " has no platforms";

    const auto bosses = AllIn<Boss>(*scene);
    int crowd = 0;
    // A spawn with 5 in a row and 4 in line adds 20. The sum is what is tested, so an empty spawn
    // passes if another has enemies.
    for (FinishEnemySpawn* s : AllIn<FinishEnemySpawn>(*scene))
        crowd += s->enemiesInRow * s->enemiesInLine;
    if (pm.isBossLevel) {
        ASSERT_EQ(bosses.size(), 1u) << "a boss level has its boss";
        EXPECT_EQ(bosses[0]->blinkVarColor.size(), 10u) << "ten stage colours";
        EXPECT_TRUE(bosses[0]->bossBoosters && bosses[0]->healthText);
    } else {
        EXPECT_TRUE(bosses.empty());
        EXPECT_GT(crowd, 0) << "a finish crowd";
        // Fetched again under ASSERT, as the check near the top is an EXPECT and lets the test run
        // on without a bow.
        const Bow* bow = player.GetChild(0)->GetBehaviour<Bow>();
        ASSERT_NE(bow, nullptr);
        EXPECT_TRUE(bow->finalBooster && bow->finalBoosterMultiplier > 1) << "the final gate";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(LevelPaths()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits and underscores, so scenes/level12.json becomes
                             // sceneslevel12json. Two paths that differ in punctuation alone would
                             // clash.
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// A level file with a reference to nothing is refused with its name and place.
TEST(ShippedLevelRig, BrokenReferenceIsAnError) {
    TestWorld tw;
    std::string projectError;
    ASSERT_TRUE(LoadProject(tw.world(), "project.json", projectError)) << projectError;
    // The override gives the player one shooting point that refers to an id no object here has;
    // the lone id is rig. The error must name both the file and the id.
    const std::string error = tw.LoadError(R"({"objects": [
        {"id": "rig", "template": "templates/level/rig.json",
         "set": {"Player:PlayerMove": {"shootPoints": [{"ref": "nowhere"}]}}}]})",
                                           "broken.json");
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

} // namespace
