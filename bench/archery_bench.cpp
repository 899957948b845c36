// A volley of 1,000 arrows in flight, made by one shot through a chain of three
// x10 gates of the shipped templates: one physics step and one whole frame of
// the game's world, each beside a bare Bullet world holding the same bodies.
// And one trajectory preview of the shipped template (all its casts), beside
// the same casts through the engine's queries and made directly on Bullet.
#include "BareBullet.h"
#include "GameTypes.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/TrajectoryRenderer.h"
#include "platform/EngineTypes.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kArrowLayer = 9, kGroundLayer = 8, kGateLayer = 10, kMarkerLayer = 13;
constexpr int kFramesPerFlight = 30; // then every arrow goes back to where the volley was
constexpr float kFixedDt = 0.02f;
constexpr double kFrameDt = 1.0 / 60;
const Vector3 kArrowBox{0.14f, 0.14f, 1.2f};  // the arrow template's collider
const Vector3 kVolleyGateBox{80, 80, 0.8f};   // wide enough for every clone
const Vector3 kPreviewGateBox{3, 3.5f, 0.8f}; // the gate template's trigger volume
const float kVolleyGateZ[] = {6, 14, 22};     // the chain the shot flies through
const Vector3 kPreviewGates[] = {{0, 4, 8}, {-3, 5, 14}, {3, 6, 20}};

void Fail(const std::string& what) {
    std::fprintf(stderr, "archery_bench: %s\n", what.c_str());
    std::exit(1);
}

// A world with the game's types, layers and the services the arrows call.
std::unique_ptr<World> GameWorld() {
    static bool registered = false;
    if (!registered) {
        RegisterEngineTypes();
        RegisterGameTypes();
        Log::SetEcho(false);
        registered = true;
    }
    auto world = std::make_unique<World>();
    const std::pair<int, const char*> layers[] = {
        {8, "Ground"}, {9, "Arrow"},       {10, "Multiplier"}, {11, "Booster"},
        {12, "Enemy"}, {13, "Trajectory"}, {14, "Obstacle"},   {15, "Boss"}};
    for (auto [n, name] : layers)
        world->layers().SetName(n, name);
    PhysicsWorld::Ensure(*world);
    Physics::IgnoreLayerCollision(kArrowLayer, kArrowLayer);
    Physics::IgnoreLayerCollision(kArrowLayer, kMarkerLayer);
    TweenSystem::Ensure(*world);
    world->AddSystem(Haptics::CreateRecording());
    world->AddSystem(Audio::CreateNull());
    return world;
}

Scene* Load(World& world, const std::string& json) {
    std::string error;
    Scene* scene = world.scenes().LoadSceneFromJson(json, "archery_bench.json", &error);
    if (!scene) Fail(error);
    return scene;
}

std::string Vec(Vector3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           "]";
}

// Where each arrow of the volley was and how fast it flew, to start the flight again.
struct Flight {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};

struct Volley {
    std::unique_ptr<World> world = GameWorld();
    PhysicsWorld& physics = PhysicsWorld::Ensure(*world);
    std::vector<Rigidbody*> bodies;
    std::vector<Flight> start;

    Volley() {
        std::string gates;
        for (float z : kVolleyGateZ)
            gates +=
                R"({"template": "templates/archery/multiplier_gate.json", "position": [0, 2, )" +
                std::to_string(z) + R"(], "set": {"MultiplyArrow": {"multiplier": 10},
                        "BoxCollider": {"size": )" +
                Vec(kVolleyGateBox) + "}}},\n";
        Load(*world, R"({"objects": [)" + gates + R"(
            {"name": "Pools", "behaviours": [{"type": "PoolManager"}, {"type": "PoolGenerator",
              "pools": [{"prefab": "templates/archery/arrow.json", "count": 1100}]}]},
            {"id": "spawn", "name": "Spawn", "position": [0, 2, 0]},
            {"id": "ghost", "name": "Ghost", "position": [0, 2, 0]},
            {"id": "holder", "name": "Holder", "behaviours": [{"type": "ArrowHolder"}]},
            {"name": "Supply", "behaviours": [{"type": "ArrowManager",
              "arrowPref": "templates/archery/arrow.json", "arrowsAmount": 3, "power": 30,
              "spawnPoint": {"ref": "spawn"}, "arrowHolderObject": {"ref": "holder"},
              "ghostArrow": {"ref": "ghost"}}]}]})");
        world->Frame(kFrameDt);
        ArrowManager& supply = *ArrowManager::instance;
        Ref<SceneObject> arrow = supply.GetAnArrow(Quaternion::identity(), nullptr);
        if (!arrow) Fail("the supply gave no arrow");
        supply.ShootArrow(arrow);
        supply.isArrowHolderEmpty = supply.arrowHolder->CheckIsHolderEmpty(); // as the bow does
        for (int i = 0; i < 90 && arrow->position().z < kVolleyGateZ[2] + 4; ++i)
            world->Frame(kFrameDt);
        for (const Ref<SceneObject>& a : supply.arrowHolder->arrows) {
            if (!a || a->position().z <= kVolleyGateZ[2] + 1)
                Fail("an arrow is short of the gates");
            Rigidbody* rb = a->GetBehaviour<Rigidbody>();
            bodies.push_back(rb);
            start.push_back({a->position(), a->rotation(), rb->velocity()});
        }
        if (bodies.size() != 1000)
            Fail("the volley holds " + std::to_string(bodies.size()) + " arrows, not 1000");
    }
    void Reset() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->object().SetPositionAndRotation(start[i].position, start[i].rotation);
            bodies[i]->SetVelocity(start[i].velocity);
            bodies[i]->SetAngularVelocity({});
        }
    }
};

// Bullet alone: the volley's arrows as boxes with the engine's swept-sphere
// settings, the three gates as volumes without contact response, arrows kept
// apart from arrows by their filter as the layer matrix keeps them.
struct BareVolley : bench::BareBulletWorld {
    std::vector<btRigidBody*> arrows;
    std::vector<Flight> start;

    static ColliderShape Box(Vector3 size) {
        ColliderShape s;
        s.size = size;
        return s;
    }
    explicit BareVolley(const std::vector<Flight>& flights) : start(flights) {
        const int arrowGroup = 1 << kArrowLayer, gateGroup = 1 << kGateLayer;
        float extent = 0;
        btCollisionShape* gateShape = Shape(Box(kVolleyGateBox), Vector3::one(), extent);
        for (float z : kVolleyGateZ)
            AddVolume(gateShape, btTransform(btQuaternion::getIdentity(), btVector3(0, 2, z)),
                      gateGroup, arrowGroup, true, false);
        btCollisionShape* arrowShape = Shape(Box(kArrowBox), Vector3::one(), extent);
        for (size_t i = 0; i < start.size(); ++i)
            arrows.push_back(AddBody(arrowShape, btTransform::getIdentity(), arrowGroup,
                                     ~arrowGroup, 1, true, false, extent));
        Reset();
    }
    void Reset() {
        for (size_t i = 0; i < arrows.size(); ++i) {
            const Flight& f = start[i];
            btTransform t(btQuaternion(f.rotation.x, f.rotation.y, f.rotation.z, f.rotation.w),
                          btVector3(f.position.x, f.position.y, f.position.z));
            arrows[i]->setWorldTransform(t);
            arrows[i]->setInterpolationWorldTransform(t);
            arrows[i]->setLinearVelocity(btVector3(f.velocity.x, f.velocity.y, f.velocity.z));
            arrows[i]->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
};

template <class ResetFn, class StepFn>
void RunFlight(benchmark::State& state, ResetFn reset, StepFn step) {
    int n = 0;
    for (auto _ : state) {
        step();
        if (++n == kFramesPerFlight) {
            state.PauseTiming();
            reset();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.counters["arrows"] = 1000;
}

Volley& SharedVolley() {
    static Volley volley;
    return volley;
}

void BM_VolleyPhysicsStep(benchmark::State& state) {
    Volley& v = SharedVolley();
    v.Reset();
    RunFlight(
        state, [&] { v.Reset(); }, [&] { v.physics.FixedStep(*v.world); });
}
BENCHMARK(BM_VolleyPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_VolleyBareBulletStep(benchmark::State& state) {
    BareVolley bare(SharedVolley().start);
    RunFlight(
        state, [&] { bare.Reset(); }, [&] { bare.world.stepSimulation(kFixedDt, 0); });
}
BENCHMARK(BM_VolleyBareBulletStep)->Unit(benchmark::kMicrosecond);

void BM_VolleyWorldFrame(benchmark::State& state) {
    Volley& v = SharedVolley();
    v.Reset();
    RunFlight(
        state, [&] { v.Reset(); }, [&] { v.world->Frame(kFrameDt); });
}
BENCHMARK(BM_VolleyWorldFrame)->Unit(benchmark::kMicrosecond);

// The bare world's frame: the same fixed steps for a 60 fps frame (Bullet's
// own accumulator), and each arrow turned along its velocity as the game does.
void BM_VolleyBareBulletFrame(benchmark::State& state) {
    BareVolley bare(SharedVolley().start);
    RunFlight(
        state, [&] { bare.Reset(); },
        [&] {
            bare.world.stepSimulation(static_cast<btScalar>(kFrameDt), 1, kFixedDt);
            for (auto& b : bare.arrows) {
                btVector3 vel = b->getLinearVelocity();
                if (vel.length2() < 1e-10f) continue;
                Quaternion q = Quaternion::LookRotation({vel.x(), vel.y(), vel.z()});
                btTransform t = b->getWorldTransform();
                t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
                b->setWorldTransform(t);
            }
        });
}
BENCHMARK(BM_VolleyBareBulletFrame)->Unit(benchmark::kMicrosecond);

// The preview: the shipped trajectory template under a bow, a ground, three
// gates of the shipped template on the path, and the gate circles it lights.
struct Preview {
    std::unique_ptr<World> world = GameWorld();
    TrajectoryRenderer* preview = nullptr;
    Vector3 origin{0, 2, 0.6f};

    Preview() {
        std::string gates, circles;
        for (size_t i = 0; i < std::size(kPreviewGates); ++i) {
            std::string id = "gate" + std::to_string(i);
            gates += R"({"id": ")" + id +
                     R"(", "template": "templates/archery/multiplier_gate.json", "position": )" +
                     Vec(kPreviewGates[i]) + "},\n";
            circles += std::string(i ? ", " : "") + R"({"ref": ")" + id + R"(/Circle"})";
        }
        Scene* scene = Load(*world, R"({"objects": [)" + gates + R"(
            {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
             "behaviours": [{"type": "BoxCollider", "size": [400, 1, 800]}]},
            {"name": "Platforms", "behaviours": [{"type": "PlatformManager",
              "multiplierCircles": [)" + circles +
                                        R"(]}]},
            {"name": "Bow", "position": [0, 2, 0], "children": [
              {"template": "templates/archery/trajectory.json", "name": "Preview"}]}]})");
        // A few frames: the colliders join the physics world at its first fixed step.
        for (int i = 0; i < 3; ++i)
            world->Frame(kFrameDt);
        for (SceneObject* o : scene->GetRootObjects())
            if (o->name == "Bow") preview = o->GetChild(0)->GetBehaviour<TrajectoryRenderer>();
        if (!preview || preview->spheres.size() != 200) Fail("no preview with its 200 markers");
    }
};

// Two shots: one aimed through the gates that lands about 42 units out (39
// segments), one so steep that the path uses all 199 segments in the air.
Vector3 PreviewSpeed(int64_t arg) {
    return arg == 0 ? Vector3(0, 8.5f, 22) : Vector3(0, 50, 4);
}

// The path points as the preview places its markers: the first markers stay
// where they rest, under the renderer, so its first segments have no length.
std::vector<Vector3> PreviewPath(const TrajectoryRenderer& t, Vector3 origin, Vector3 speed) {
    std::vector<Vector3> points;
    Vector3 rest = t.object().position();
    for (int i = 0; i < 200; ++i) {
        float s = i * 0.05f;
        points.push_back(i <= t.trajectoryStart
                             ? rest
                             : origin + speed * s + Physics::gravity() * (0.5f * s * s));
    }
    return points;
}

void BM_PreviewShowTrajectory(benchmark::State& state) {
    Preview p;
    Vector3 speed = PreviewSpeed(state.range(0));
    for (auto _ : state)
        p.preview->ShowTrajectory(p.origin, speed);
    state.counters["segments"] = p.preview->lr->positionCount() + 1;
}
BENCHMARK(BM_PreviewShowTrajectory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PreviewCastsEngine(benchmark::State& state) {
    Preview p;
    std::vector<Vector3> path = PreviewPath(*p.preview, p.origin, PreviewSpeed(state.range(0)));
    int segments = 0;
    size_t gates = 0;
    for (auto _ : state) {
        for (segments = 1; segments < 200; ++segments) {
            Vector3 from = path[segments - 1], d = path[segments] - from;
            float length = d.magnitude();
            if (length <= 1e-6f) continue; // markers still at rest meet nothing
            gates += Physics::RaycastAll(from, d, length, 1 << kGateLayer,
                                         QueryTriggerInteraction::Collide)
                         .size();
            RaycastHit hit;
            if (Physics::Raycast(from, d, hit, length, (1 << kGroundLayer) | (1 << 14))) break;
        }
    }
    benchmark::DoNotOptimize(gates);
    state.counters["segments"] = segments;
}
BENCHMARK(BM_PreviewCastsEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same segments on a bare Bullet world with the ground and the three
// gates' volumes: an all-hits cast against the gates, a nearest-hit cast
// against the ground.
void BM_PreviewCastsBullet(benchmark::State& state) {
    Preview p;
    std::vector<Vector3> path = PreviewPath(*p.preview, p.origin, PreviewSpeed(state.range(0)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape groundShape{btVector3(200, 0.5f, 400)};
    btBoxShape gateShape{
        btVector3(kPreviewGateBox.x / 2, kPreviewGateBox.y / 2, kPreviewGateBox.z / 2)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](btCollisionShape* shape, Vector3 at, int group) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(o.get(), group, -1);
        objects.push_back(std::move(o));
    };
    add(&groundShape, {0, -0.5f, 0}, 1 << kGroundLayer);
    for (Vector3 g : kPreviewGates)
        add(&gateShape, g, 1 << kGateLayer);
    world.updateAabbs();
    int segments = 0;
    size_t gates = 0;
    for (auto _ : state) {
        for (segments = 1; segments < 200; ++segments) {
            btVector3 from(path[segments - 1].x, path[segments - 1].y, path[segments - 1].z);
            btVector3 to(path[segments].x, path[segments].y, path[segments].z);
            if ((to - from).length2() <= 1e-12f) continue;
            btCollisionWorld::AllHitsRayResultCallback all(from, to);
            all.m_collisionFilterMask = 1 << kGateLayer;
            world.rayTest(from, to, all);
            gates += all.m_collisionObjects.size();
            btCollisionWorld::ClosestRayResultCallback nearest(from, to);
            nearest.m_collisionFilterMask = (1 << kGroundLayer) | (1 << 14);
            world.rayTest(from, to, nearest);
            if (nearest.hasHit()) break;
        }
    }
    benchmark::DoNotOptimize(gates);
    state.counters["segments"] = segments;
}
BENCHMARK(BM_PreviewCastsBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
