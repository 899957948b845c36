// The scenes the whole-frame benchmarks run: a level file with the systems of
// a headless run of the game, and the worst volley on top of it (1,000 arrows
// in flight through its gates, 200 more enemies on its platforms).
#pragma once

#include "GameTypes.h"
#include "platform/EngineTypes.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/data/ProjectFile.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

constexpr int kArrows = 1000, kEnemies = 200, kFramesPerVolley = 40;
constexpr const char* kVolleyLevel = "scenes/journey_sandbox.json";

// A fan of arrows leaving the bow towards the gates.
inline Vector3 ArrowStart(int i) {
    return {(i % 40) * 0.15f - 3, 3.5f + (i / 40) * 0.1f, 2};
}
inline Vector3 ArrowVelocity(int i) {
    return {(i % 7 - 3) * 0.6f, 5, 22};
}
inline Vector3 EnemyAt(int i) {
    return {(i % 20) * 0.7f - 7, 0.5f, 26 + (i / 20) * 1.2f};
}

inline int CountColliders(World& world) {
    int n = 0;
    for (SceneObject* root : world.scenes().GetActiveScene()->GetRootObjects())
        n += int(root->GetBehavioursInChildren<Collider>().size());
    return n;
}

struct Volley {
    World* world = nullptr;
    std::unique_ptr<World> owned;
    std::vector<Rigidbody*> arrows;

    // Loads `level`; with `volley`, adds the arrows and enemies of the worst volley.
    bool Load(std::string& error, const std::string& level = kVolleyLevel, bool volley = true) {
        RegisterEngineTypes();
        RegisterGameTypes();
        Log::SetEcho(false);
        owned = std::make_unique<World>(WorldOptions{});
        world = owned.get();
        // The systems of a headless run of the game.
        JsonDocument project;
        if (!LoadProject(*world, "project.json", error, &project)) return false;
        UiEventSystem::Ensure(*world);
        world->AddSystem(Haptics::CreateRecording());
        world->AddSystem(Audio::CreateNull());
        if (!PhysicsWorld::Ensure(*world).LoadLayerCollisions(project.root(), error)) return false;
        world->AddSystem(std::make_unique<AnimatorSystem>());
        TweenSystem::Ensure(*world);
        world->AddSystem(std::make_unique<ParticleSystemSimulator>());
        if (!world->scenes().LoadSceneNow(level, &error)) return false;
        if (!volley) return true;
        SceneObject* arrow = world->scenes().LoadTemplate("templates/archery/arrow.json", &error);
        SceneObject* enemy = world->scenes().LoadTemplate("templates/enemies/enemy.json", &error);
        if (!arrow || !enemy) return false;
        for (int i = 0; i < kArrows; ++i) {
            SceneObject* a = Instantiate(*arrow, ArrowStart(i), Quaternion::identity());
            a->SetActive(true);
            Rigidbody* rb = a->GetBehaviour<Rigidbody>();
            arrows.push_back(rb ? rb : a->AddBehaviour<Rigidbody>());
        }
        for (int i = 0; i < kEnemies; ++i)
            Instantiate(*enemy, EnemyAt(i), Quaternion::identity())->SetActive(true);
        world->Frame(1.0 / 60);
        Reset();
        return true;
    }
    void Reset() {
        for (size_t i = 0; i < arrows.size(); ++i) {
            arrows[i]->object().SetPositionAndRotation(ArrowStart(int(i)), Quaternion::identity());
            arrows[i]->SetVelocity(ArrowVelocity(int(i)));
        }
    }
};

} // namespace bench
