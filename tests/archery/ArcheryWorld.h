// A headless level for the archery tests: physics with the layers and layer
// collisions of assets/project.json, tweens, recorded haptics and sounds, and
// a small level around the arrow supply (pool, supply, holder, spawn point,
// nocking point and a ground).
#pragma once

#include "archery/Arrow.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

struct LevelOptions {
    int arrows = 3;
    int poolSize = 20;
    std::string objects;                    // more objects, each followed by a comma
    std::function<void()> beforeFirstFrame; // runs between loading and the first frame
};

class ArcheryWorld {
public:
    explicit ArcheryWorld(uint64_t seed = 1) : w(seed) {
        physics = &PhysicsWorld::Ensure(w.world());
        w.UseProject();
        TweenSystem::Ensure(w.world());
        haptics = &w->AddSystem(Haptics::CreateRecording());
        audio = &w->AddSystem(Audio::CreateNull());
    }

    // Loads the level; the pool is filled on the first frame, which is stepped.
    Scene* Load(const LevelOptions& o = {}) {
        scene = w.LoadJson(R"({"objects": [)" + o.objects + R"(
            {"name": "Pools", "behaviours": [{"type": "PoolManager"},
                {"type": "PoolGenerator", "pools": [
                    {"prefab": "templates/archery/arrow.json", "count": )" +
                           std::to_string(o.poolSize) + R"(}]}]},
            {"id": "spawn", "name": "Spawn", "position": [0, 2, 0]},
            {"id": "ghost", "name": "Ghost", "position": [0, 2, 0]},
            {"id": "holder", "name": "Holder", "behaviours": [{"type": "ArrowHolder"}]},
            {"name": "Supply", "behaviours": [{"type": "ArrowManager",
                "arrowPref": "templates/archery/arrow.json", "arrowsAmount": )" +
                           std::to_string(o.arrows) + R"(,
                "spawnPoint": {"ref": "spawn"}, "arrowHolderObject": {"ref": "holder"},
                "ghostArrow": {"ref": "ghost"}}]},
            {"name": "Floor", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
             "behaviours": [{"type": "BoxCollider", "size": [400, 1, 800]}]}]})");
        if (!scene) return nullptr;
        if (o.beforeFirstFrame) o.beforeFirstFrame();
        w.Step();
        return scene;
    }

    ArrowManager& supply() { return *ArrowManager::instance; }
    ArrowHolder& holder() { return *supply().arrowHolder; }

    // A root object of the loaded scene by name (nullptr when there is none).
    SceneObject* Root(const std::string& name) const {
        for (SceneObject* o : scene->GetRootObjects())
            if (o->name == name) return o;
        return nullptr;
    }

    // Nocks the next arrow and shoots it at `power` along the spawn point's forward.
    SceneObject* Shoot(float power) {
        Ref<SceneObject> arrow = supply().GetAnArrow(Quaternion::identity(), nullptr);
        EXPECT_TRUE(arrow) << "the supply refused an arrow";
        if (!arrow) return nullptr;
        supply().power = power;
        supply().ShootArrow(arrow);
        supply().isArrowHolderEmpty = holder().CheckIsHolderEmpty();
        return arrow.get();
    }

    // Steps physics frames of one fixed step each until `done` or `maxFrames`.
    template <class F> int StepUntil(F done, int maxFrames = 600) {
        for (int i = 1; i <= maxFrames; ++i) {
            w.Step();
            if (done()) return i;
        }
        return -1;
    }

    int Taps() const { return static_cast<int>(haptics->taps().size()); }
    int Plays(SoundEffect e) const {
        int n = 0;
        for (SoundEffect p : audio->played())
            n += p == e;
        return n;
    }

    TestWorld w;
    PhysicsWorld* physics = nullptr;
    Haptics* haptics = nullptr;
    Audio* audio = nullptr;
    Scene* scene = nullptr;
};

// The exact idle state of a pooled arrow: inactive, under the pool's holder,
// normal, no body, not landed, box collider on.
inline void ExpectIdle(const SceneObject& arrow, const std::string& why) {
    SCOPED_TRACE(why);
    const Arrow* a = arrow.GetBehaviour<Arrow>();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(arrow.activeSelf());
    ASSERT_NE(arrow.parent(), nullptr);
    EXPECT_EQ(arrow.parent()->name, "Arrow pool");
    EXPECT_EQ(arrow.tag, "Arrow");
    EXPECT_TRUE(a->standartArrow->activeSelf());
    EXPECT_FALSE(a->fireArrow->activeSelf());
    EXPECT_FALSE(a->iceArrow->activeSelf());
    EXPECT_EQ(arrow.GetBehaviour<Rigidbody>(), nullptr);
    EXPECT_FALSE(a->rb);
    EXPECT_FALSE(a->hasLanded);
    const BoxCollider* box = arrow.GetBehaviour<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->enabled());
}
