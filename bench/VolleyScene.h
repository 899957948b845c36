// The scenes the whole-frame benchmarks run: a level file with the systems of
// a headless run of the game, and the worst volley on top of it (1,000 arrows
// in flight through its first gates, 200 more enemies on its first
// platforms, the bow held drawn so that the preview is cast).
#pragma once

#include "GameTypes.h"
#include "archery/Arrow.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/MultiplyArrow.h"
#include "archery/TrajectoryRenderer.h"
#include "arena/Platform.h"
#include "platform/EngineTypes.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/data/ProjectFile.h"
#include "platform/input/InputState.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bench {

constexpr int kArrows = 1000, kEnemies = 200, kFramesPerVolley = 40;
// The busiest shipped level: most objects and gates.
constexpr const char* kVolleyLevel = "scenes/level11.json";

// Frames of one volley: from in front of the first gates, through them, to
// the platforms behind them.
constexpr int kVolleyFrames = 60;

// Objects of the active scene holding a behaviour of type T.
template <class T> std::vector<T*> FindAll(World& world) {
    std::vector<T*> all;
    for (SceneObject* root : world.scenes().GetActiveScene()->GetRootObjects())
        for (T* t : root->GetBehavioursInChildren<T>())
            all.push_back(t);
    return all;
}

// Where the volley flies: a fan that leaves from in front of the level's
// first gates, crosses them and heads for the platforms behind them.
struct VolleyLayout {
    float gateZ = 12;          // the nearest multiplier gate
    Vector3 platforms[2] = {}; // the two platforms nearest the bow

    void Read(World& world) {
        float nearest = 1e9f;
        for (MultiplyArrow* gate : FindAll<MultiplyArrow>(world))
            nearest = std::min(nearest, gate->object().position().z);
        if (nearest < 1e9f) gateZ = nearest;
        std::vector<Vector3> at;
        for (Platform* p : FindAll<Platform>(world))
            at.push_back(p->object().position());
        std::sort(at.begin(), at.end(), [](Vector3 a, Vector3 b) { return a.z < b.z; });
        for (size_t i = 0; i < 2; ++i)
            platforms[i] = i < at.size() ? at[i] : Vector3(0, 0, gateZ + 13 + 4 * float(i));
    }
    // A block of 1,000 arrows, forty abreast and 25 high; further blocks
    // follow each 1.5 m behind the one before.
    Vector3 ArrowStart(int i) const {
        const int block = i / 1000, j = i % 1000;
        return {(j % 40) * 0.225f - 4.5f, 4.5f + (j / 40) * 0.1f, gateZ - 5 - 1.5f * block};
    }
    Vector3 ArrowVelocity(int i) const { return {(i % 7 - 3) * 0.3f, 3, 20}; }
    // Ten by ten enemies on each of the two platforms.
    Vector3 EnemyAt(int i) const {
        const Vector3 p = platforms[(i / 100) % 2];
        return p + Vector3((i % 10) * 0.3f - 1.35f, 0.5f, (i / 10 % 10) * 0.3f - 1.35f);
    }
};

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
    VolleyLayout layout;
    bool preview = false; // the trajectory preview was drawn in the last frame
    int arrowCount = kArrows;

    // Loads `level`; with `volley`, adds the arrows and enemies of the worst volley.
    bool Load(std::string& error, const std::string& level = kVolleyLevel, bool volley = true) {
        RegisterEngineTypes();
        RegisterGameTypes();
        Log::SetEcho(false);
        arrows.clear();
        owned.reset();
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
        layout.Read(*world);
        SceneObject* arrow = world->scenes().LoadTemplate("templates/archery/arrow.json", &error);
        SceneObject* enemy = world->scenes().LoadTemplate("templates/enemies/enemy.json", &error);
        if (!arrow || !enemy) return false;
        for (int i = 0; i < kEnemies; ++i)
            Instantiate(*enemy, layout.EnemyAt(i), Quaternion::identity())->SetActive(true);
        // The player holds the bow drawn: the preview is cast every frame.
        InputState& input = Input::Of(*world);
        input.PointerPress(0, {360, 900});
        world->Frame(1.0 / 60);
        input.PointerMove(0, {380, 1000});
        for (int i = 0; i < 30; ++i)
            world->Frame(1.0 / 60);
        // The arrows leave as shot ones do: under the supply's holder and in
        // its list, each turning along its own body's flight.
        ArrowManager* supply = ArrowManager::instance.get();
        ArrowHolder* holder = supply ? supply->arrowHolder.get() : nullptr;
        for (int i = 0; i < arrowCount; ++i) {
            SceneObject* a = Instantiate(*arrow, layout.ArrowStart(i), Quaternion::identity());
            a->SetActive(true);
            Rigidbody* rb = a->GetBehaviour<Rigidbody>();
            if (!rb) rb = a->AddBehaviour<Rigidbody>();
            if (Arrow* behaviour = a->GetBehaviour<Arrow>()) behaviour->rb = rb;
            if (holder) {
                a->SetParent(&holder->object(), true);
                holder->arrows.emplace_back(a);
            }
            arrows.push_back(rb);
        }
        // One frame starts the new arrows, as the pool's were at its start.
        world->Frame(1.0 / 60);
        Reset();
        if (supply) supply->isArrowShoot = true;
        return true;
    }
    // Whether the preview's line is showing.
    bool PreviewShown() {
        for (TrajectoryRenderer* t : FindAll<TrajectoryRenderer>(*world))
            if (LineRenderer* line = t->lr.get(); line && line->enabled()) return true;
        return false;
    }
    void Reset() {
        for (size_t i = 0; i < arrows.size(); ++i) {
            arrows[i]->object().SetPositionAndRotation(layout.ArrowStart(int(i)),
                                                       Quaternion::identity());
            arrows[i]->SetVelocity(layout.ArrowVelocity(int(i)));
        }
    }
};

} // namespace bench
