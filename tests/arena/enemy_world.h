// A headless level for the enemy, score, finish, boss and praise tests: the
// game's systems (layers, physics, animators, tweens, particles, sound and
// haptics that only record), a save system on a store in a temporary folder,
// the game controller (its results are recorded), and the level's managers.
// The arrow supply is disabled so that a test sets its flags by hand; objects
// of a test go in `objects`.
#pragma once

#include "archery/Arrow.h"
#include "archery/ArrowManager.h"
#include "arena/Enemy.h"
#include "arena/EnemyManager.h"
#include "arena/PlatformManager.h"
#include "arena/ScoreManager.h"
#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/data/ProjectFile.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace arena_test {

// The colour's red, green and blue within 2/1000 (alpha is not compared).
inline void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 2e-3f) << what;
    EXPECT_NEAR(actual.g, expected.g, 2e-3f) << what;
    EXPECT_NEAR(actual.b, expected.b, 2e-3f) << what;
}

// Counts the current world's Enemy.OnDeath while it lives; `check` runs
// inside each raise. It must not outlive that world.
class DeathListener {
public:
    explicit DeathListener(std::function<void()> check = {})
        : event_(*Enemy::OnDeath), subscription_(event_.Add([this, check] {
              ++count;
              if (check) check();
          })) {}
    ~DeathListener() { event_.Remove(subscription_); }
    DeathListener(const DeathListener&) = delete;
    DeathListener& operator=(const DeathListener&) = delete;

    int count = 0;

private:
    Event<>& event_;
    EventSubscription subscription_;
};

// The level's managers and flags, as the tests usually want them.
struct LevelSpec {
    int arrows = 3;
    bool bossLevel = false;
    bool supplyEnabled = false; // the supply's own steps (holder, flags) run
    int crowd = 1;              // placeholder members of the finish crowd, so that
                                // the level is not won on its first frame
    std::string objects;        // more root objects, comma-separated
    std::string platformFields; // more fields of the PlatformManager, e.g. allPlatforms
    std::string file;           // a shipped scene to load instead (its own managers)
};

class ArenaWorld {
public:
    explicit ArenaWorld(const LevelSpec& level = {}, double dt = 1.0 / 60) : tw(1, dt) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volley-arena-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        std::string error;
        JsonDocument project;
        EXPECT_TRUE(LoadProject(tw.world(), "project.json", error, &project)) << error;
        auto store = KeyValueStore::Open(dir, &error);
        EXPECT_NE(store, nullptr) << error;
        if (store) tw->AddSystem(std::move(store));
        UiEventSystem::Ensure(tw.world());
        haptics = &tw->AddSystem(Haptics::CreateRecording());
        audio = &tw->AddSystem(Audio::CreateNull());
        EXPECT_TRUE(PhysicsWorld::Ensure(tw.world()).LoadLayerCollisions(project.root(), error))
            << error;
        tw->AddSystem(std::make_unique<AnimatorSystem>());
        TweenSystem::Ensure(tw.world());
        tw->AddSystem(std::make_unique<ParticleSystemSimulator>());
        scene = level.file.empty() ? tw.LoadJson(SceneJson(level)) : tw.LoadFile(level.file);
        if (!scene) return;
        game = GameC::Instance();
        if (game) game->OnLevelEnd.Add([this](bool won) { results.push_back(won); });
        supply = ArrowManager::instance.get();
        platforms = PlatformManager::instance.get();
        enemies = EnemyManager::instance.get();
        score = ScoreManager::instance.get();
        for (int i = 0; i < level.crowd && enemies && level.file.empty(); ++i) {
            SceneObject* member = tw->CreateObject("Crowd " + std::to_string(i));
            crowd.push_back(member);
            enemies->AddFinishEnemy(member);
        }
    }
    ~ArenaWorld() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // The first root object named as the path's first part, or a descendant of it.
    SceneObject* Find(const std::string& path) const {
        std::string root = path.substr(0, path.find('/'));
        for (SceneObject* o : scene->GetRootObjects())
            if (o->name == root)
                return root.size() == path.size() ? o : o->Find(path.substr(root.size() + 1));
        return nullptr;
    }
    template <class T> T* Get(const std::string& path) const {
        SceneObject* o = Find(path);
        return o ? o->GetBehaviour<T>() : nullptr;
    }

    // A plain object tagged `tag` with a trigger sphere, as an arrow or the
    // preview would touch an enemy; "Arrow" kinds also carry an Arrow.
    Collider* Toucher(const std::string& tag) {
        SceneObject* o = tw->CreateObject(tag + " toucher");
        o->tag = tag;
        if (tag == "Arrow" || tag == "FireArrow" || tag == "IceArrow") o->AddBehaviour<Arrow>();
        SphereCollider* c = o->AddBehaviour<SphereCollider>();
        c->isTrigger = true;
        return c;
    }
    // The contact of `other` entering (or leaving) the enemy's trigger.
    static void Enter(Enemy& enemy, Collider& other) { BehaviourHooks::TriggerEnter(enemy, other); }
    static void Exit(Enemy& enemy, Collider& other) { BehaviourHooks::TriggerExit(enemy, other); }

    int Coins() const { return SLS::Data() ? SLS::Data()->Game.Coins.Value() : -1; }
    int Played(SoundEffect e) const {
        return static_cast<int>(std::count(audio->played().begin(), audio->played().end(), e));
    }
    int MediumTaps() const {
        return static_cast<int>(
            std::count(haptics->taps().begin(), haptics->taps().end(), HapticTap::Medium));
    }
    void SetArrows(int left, bool inFlight) {
        supply->arrowsAmount = left;
        SetInFlight(inFlight);
    }
    // An arrow in flight is a child of the arrow holder, which clears the
    // supply's flag in every frame it finds itself empty; the flag is also set
    // at once for checks made before the next frame.
    void SetInFlight(bool inFlight) {
        supply->isArrowShoot = inFlight;
        SceneObject* holder = Find("Arrow Holder");
        if (inFlight && !flying) {
            flying = tw->CreateObject("Flying arrow");
            flying->SetParent(holder, true);
        } else if (!inFlight && flying) {
            flying->SetParent(nullptr, true);
            flying = nullptr;
        }
    }

    std::string dir;
    TestWorld tw;
    Haptics* haptics = nullptr;
    Audio* audio = nullptr;
    Scene* scene = nullptr;
    GameC* game = nullptr;
    ArrowManager* supply = nullptr;
    PlatformManager* platforms = nullptr;
    EnemyManager* enemies = nullptr;
    ScoreManager* score = nullptr;
    std::vector<bool> results;       // what reached the game controller, in order
    std::vector<SceneObject*> crowd; // the placeholder crowd
    SceneObject* flying = nullptr;   // the arrow in flight under the holder, if any

private:
    static std::string SceneJson(const LevelSpec& level) {
        std::string more = level.objects.empty() ? "" : ",\n" + level.objects;
        return R"({"objects": [
  {"name": "Save", "behaviours": [{"type": "SaveLoadSystem"}]},
  {"name": "Game", "behaviours": [{"type": "GameC"}]},
  {"id": "holder", "name": "Arrow Holder", "behaviours": [{"type": "ArrowHolder"}]},
  {"name": "Supply", "behaviours": [{"type": "ArrowManager", "enabled": )" +
               std::string(level.supplyEnabled ? "true" : "false") +
               R"(, "arrowHolderObject": {"ref": "holder"}, "arrowsAmount": )" +
               std::to_string(level.arrows) + R"(}]},
  {"name": "Platforms", "behaviours": [{"type": "PlatformManager", "isBossLevel": )" +
               (level.bossLevel ? "true" : "false") +
               (level.platformFields.empty() ? "" : ", " + level.platformFields) + R"(}]},
  {"name": "Enemies", "behaviours": [{"type": "EnemyManager"}]},
  {"name": "Score", "behaviours": [{"type": "ScoreManager"}]})" +
               more + "\n]}";
    }
};

} // namespace arena_test
