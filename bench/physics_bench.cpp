// One physics step with 500 flying arrows, 200 trigger gates and a ground,
// through the engine and through a bare Bullet world with the same bodies;
// and one trajectory preview's worth of ray casts. As in the game, arrows
// never meet arrows: their layer ignores itself in both worlds.
#include "BareBullet.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// 50 steps of 0.02 s make a flight of one second, about 40 units along z at the starting speed.
constexpr int kArrows = 500, kGates = 200, kStepsPerFlight = 50;
constexpr int kGroundLayer = 8, kGateLayer = 9, kArrowLayer = 10;
constexpr float kDt = 0.02f;

// Integer division makes rows of 25, centred on x = 0. Arrow 30 is column 5 of row 1, so it starts
// at (-7, 1.5, 0); the 20 rows reach up to y = 10.5.
Vector3 ArrowStart(int i) {
    return {(i % 25) - 12.0f, 1.0f + (i / 25) * 0.5f, 0};
}
const Vector3 kArrowVelocity{0, 6, 40};
const Vector3 kArrowSize{0.1f, 0.1f, 0.6f};
// Ten gates across and 20 rows deep. Gate 27 is column 7 of row 2, at (6.25, 3, 10). The gates are
// 2 wide and 2.5 apart, which leaves gaps of 0.5 that an arrow can pass through.
Vector3 GatePosition(int i) {
    return {(i % 10) * 2.5f - 11.25f, 3, 4.0f + (i / 10) * 3.0f};
}
const Vector3 kGateSize{2, 4, 0.3f};

struct EngineScene {
    World world;
    // Members are initialised in the order they are declared, so world has to stay above this
    // reference.
    PhysicsWorld& physics = PhysicsWorld::Ensure(world);
    std::vector<Rigidbody*> arrows;

    EngineScene() {
        SceneObject* ground = world.CreateObject("ground");
        ground->SetPosition({0, -0.05f, 0});
        ground->SetLayer(kGroundLayer);
        ground->AddBehaviour<BoxCollider>()->size = {200, 0.1f, 200};
        for (int i = 0; i < kGates; ++i) {
            SceneObject* g = world.CreateObject("gate");
            g->SetPosition(GatePosition(i));
            g->SetLayer(kGateLayer);
            auto* c = g->AddBehaviour<BoxCollider>();
            c->size = kGateSize;
            c->isTrigger = true;
        }
        physics.IgnoreLayerCollision(kArrowLayer, kArrowLayer, true);
        for (int i = 0; i < kArrows; ++i) {
            SceneObject* a = world.CreateObject("arrow");
            a->SetLayer(kArrowLayer);
            a->AddBehaviour<BoxCollider>()->size = kArrowSize;
            arrows.push_back(a->AddBehaviour<Rigidbody>());
        }
        Reset();
        // One untimed step keeps the cost of a first step out of the measurement. It moves the
        // arrows, hence the second Reset.
        physics.FixedStep(world);
        Reset();
    }
    // Velocity and spin are set again as well as the pose, so that every flight begins alike
    // whatever the arrows hit in the last one.
    void Reset() {
        for (int i = 0; i < kArrows; ++i) {
            arrows[i]->object().SetPositionAndRotation(ArrowStart(i), Quaternion::identity());
            arrows[i]->SetVelocity(kArrowVelocity);
            arrows[i]->SetAngularVelocity({});
        }
    }
};

// The same bodies in a bare Bullet world set up as the engine sets up its
// own: the same shapes and margins, groups from the layers, the ground and
// gates static and asleep, the arrows swept.
struct BareScene : bench::BareBulletWorld {
    std::vector<btRigidBody*> arrows;

    static ColliderShape Box(Vector3 size) {
        ColliderShape s;
        s.size = size;
        return s;
    }
    BareScene() {
        float extent = 0;
        auto addStatic = [&](Vector3 size, Vector3 p, int layer, bool trigger) {
            // The group is the layer's bit and the mask -1 accepts every group, so what meets what
            // is decided by the arrows' mask.
            btCollisionObject* o =
                AddVolume(Shape(Box(size), Vector3::one(), extent),
                          btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                          1 << layer, -1, trigger, false);
            // LayerRay compares this number, so without it the preview casts would not find the
            // ground or the gates by layer.
            o->setUserIndex(layer);
        };
        addStatic({200, 0.1f, 200}, {0, -0.05f, 0}, kGroundLayer, false);
        for (int i = 0; i < kGates; ++i)
            addStatic(kGateSize, GatePosition(i), kGateLayer, true);
        // One shape serves all the arrows, and extent goes on to AddBody as it stands after this
        // call.
        btCollisionShape* arrowShape = Shape(Box(kArrowSize), Vector3::one(), extent);
        for (int i = 0; i < kArrows; ++i)
            arrows.push_back(AddBody(arrowShape, btTransform::getIdentity(), 1 << kArrowLayer,
                                     ~(1 << kArrowLayer), 1, true, false, extent));
        Reset();
    }
    void Reset() {
        for (int i = 0; i < kArrows; ++i) {
            Vector3 p = ArrowStart(i);
            btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            arrows[i]->setWorldTransform(t);
            // Bullet keeps a separate pose for interpolation, which would otherwise stay where the
            // last flight ended.
            arrows[i]->setInterpolationWorldTransform(t);
            arrows[i]->setLinearVelocity(
                btVector3(kArrowVelocity.x, kArrowVelocity.y, kArrowVelocity.z));
            arrows[i]->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
};

// Calls step once per iteration and puts the scene back after every 50th, with the clock stopped.
// The step must advance the same scene that is passed in, and that scene must be at its start: 120
// iterations give two full flights and 20 steps of a third.
template <class Scene, class StepFn>
void RunSteps(benchmark::State& state, Scene& scene, StepFn step) {
    int n = 0;
    for (auto _ : state) {
        step();
        if (++n == kStepsPerFlight) {
            state.PauseTiming();
            scene.Reset();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EngineStep(benchmark::State& state) {
    EngineScene scene;
    RunSteps(state, scene, [&] { scene.physics.FixedStep(scene.world); });
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    BareScene scene;
    // With 0 substeps Bullet advances by exactly kDt in one step, instead of saving up time for
    // steps of a fixed length.
    RunSteps(state, scene, [&] { scene.world.stepSimulation(kDt, 0); });
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// 199 segments of a ballistic path.
std::vector<Vector3> PreviewPath() {
    std::vector<Vector3> path;
    for (int i = 0; i < 200; ++i) {
        float t = i * 0.05f;
        // Start plus velocity times t plus half of gravity times t squared. Point 1, at t = 0.05,
        // is about (0.5, 1.29, 2). The path falls through the ground's top at y = 0 between points
        // 27 and 28, so the later segments run below it.
        path.push_back(Vector3(0.5f, 1, 0) + kArrowVelocity * t +
                       Vector3(0, -9.81f, 0) * (0.5f * t * t));
    }
    return path;
}

// All hits against the gates, nearest hit against the ground, as the
// trajectory preview casts them each frame.
void BM_TrajectoryPreviewCasts(benchmark::State& state) {
    EngineScene scene;
    const std::vector<Vector3> path = PreviewPath();
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 1; i < 200; ++i) {
            Vector3 d = path[i] - path[i - 1];
            // The segment's length limits the cast, so it ends at the next point and does not run
            // on into gates that later segments will meet.
            found += Physics::RaycastAll(path[i - 1], d, d.magnitude(), 1 << kGateLayer).size();
            RaycastHit hit;
            found += Physics::Raycast(path[i - 1], d, hit, d.magnitude(), 1 << kGroundLayer);
        }
    }
    benchmark::DoNotOptimize(found);
    // An average per pass over the path; comparing it with the other preview benchmark shows
    // whether both find the same hits.
    state.counters["hits_per_preview"] = static_cast<double>(found) / state.iterations();
}
BENCHMARK(BM_TrajectoryPreviewCasts)->Unit(benchmark::kMicrosecond);

// Baseline: the same casts straight on Bullet, the layer kept in the object's
// user index and checked the way the engine checks its masks.
template <class Base> struct LayerRay : Base {
    using Base::Base;
    int layer = 0;
    // Replaces Bullet's own test of groups and masks, so only the layer number decides. The layer
    // starts at 0 and has to be set before the ray is cast.
    bool needsCollision(btBroadphaseProxy* p) const override {
        return static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex() == layer;
    }
};

void BM_BareBulletPreviewCasts(benchmark::State& state) {
    BareScene scene;
    // No step runs in this benchmark, and Reset moved the arrows without updating their bounding
    // boxes. This brings the boxes up to date before the rays search them.
    scene.world.updateAabbs();
    const std::vector<Vector3> path = PreviewPath();
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 1; i < 200; ++i) {
            btVector3 from(path[i - 1].x, path[i - 1].y, path[i - 1].z);
            btVector3 to(path[i].x, path[i].y, path[i].z);
            LayerRay<btCollisionWorld::AllHitsRayResultCallback> gates(from, to);
            gates.layer = kGateLayer;
            scene.world.rayTest(from, to, gates);
            // The callback holds one entry per hit, so this matches the size of the list that
            // RaycastAll returns.
            found += static_cast<size_t>(gates.m_collisionObjects.size());
            LayerRay<btCollisionWorld::ClosestRayResultCallback> ground(from, to);
            ground.layer = kGroundLayer;
            scene.world.rayTest(from, to, ground);
            // Adds 0 or 1, as the nearest-hit cast in the engine's benchmark does.
            found += ground.hasHit();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["hits_per_preview"] = static_cast<double>(found) / state.iterations();
}
BENCHMARK(BM_BareBulletPreviewCasts)->Unit(benchmark::kMicrosecond);

} // namespace
