// The worst volley: a shipped level's layout with 1,000 arrows in flight
// through its gates and 200 enemies on its platforms, the preview and the
// level's tweens and animators running. One whole headless frame
// (`World::Frame`) beside one step of a bare Bullet world holding the same
// bodies, in the same run.
#include "BareBullet.h"
#include "VolleyScene.h"

#include "arena/Enemy.h"
#include "platform/particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace bench;

// Live particles and enemies still standing, for the counters.
struct Census {
    double particles = 0, enemies = 0;
    void Take(World& world) {
        world.components().ForEach<ParticleSystem>(
            [&](ParticleSystem& p) { particles += p.particleCount(); });
        for (Enemy* e : FindAll<Enemy>(world))
            enemies += !e->isDead;
    }
};

// Every volley is a fresh one, loaded outside the timing: its arrows meet
// the gates for the first time, so the clones and bursts are part of it.
void BM_WorstVolleyFrame(benchmark::State& state) {
    Volley v;
    std::string error;
    if (!v.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int n = 0;
    Census census;
    int64_t volleys = 0;
    bool preview = true;
    for (auto _ : state) {
        v.world->Frame(1.0 / 60);
        if (++n == kVolleyFrames) {
            state.PauseTiming();
            census.Take(*v.world);
            preview = preview && v.PreviewShown();
            ++volleys;
            if (!v.Load(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            n = 0;
            state.ResumeTiming();
        }
    }
    const double ended = double(std::max<int64_t>(volleys, 1));
    state.counters["arrows"] = double(v.arrows.size());
    state.counters["colliders"] = CountColliders(*v.world);
    state.counters["preview"] = preview && v.PreviewShown();
    // At a volley's last frame, averaged over the volleys.
    state.counters["particles"] = census.particles / ended;
    state.counters["enemies"] = census.enemies / ended;
}
// Whole volleys only, so that each repetition weighs every frame of a volley alike.
BENCHMARK(BM_WorstVolleyFrame)->Iterations(4 * kVolleyFrames)->Unit(benchmark::kMicrosecond);

// Baseline: a bare Bullet world holding the same bodies as the level's
// colliders (shape, size, place, trigger or solid, layer masks), the arrows
// dynamic with the engine's continuous collision, one step per frame.
struct BareVolley : BareBulletWorld {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> arrows;
    VolleyLayout layout;

    static int MaskOf(int layer) {
        int mask = 0;
        for (int other = 0; other < 32; ++other)
            if (!Physics::GetIgnoreLayerCollision(layer, other)) mask |= 1 << other;
        return mask;
    }

    btCollisionShape* ShapeOf(Collider& c) {
        const Vector3 s = c.object().lossyScale();
        btCollisionShape* shape = nullptr;
        if (auto* box = dynamic_cast<BoxCollider*>(&c))
            shape = new btBoxShape(
                btVector3(box->size.x * s.x / 2, box->size.y * s.y / 2, box->size.z * s.z / 2));
        else if (auto* sphere = dynamic_cast<SphereCollider*>(&c))
            shape = new btSphereShape(sphere->radius * std::max({s.x, s.y, s.z}));
        else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c))
            shape = new btCapsuleShape(capsule->radius * std::max(s.x, s.z),
                                       std::max(0.0f, capsule->height * s.y - 2 * capsule->radius));
        else
            shape = new btBoxShape(btVector3(s.x / 2, s.y / 2, s.z / 2));
        shapes.emplace_back(shape);
        return shape;
    }

    BareVolley(World& engine, const VolleyLayout& l) : layout(l) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (SceneObject* root : engine.scenes().GetActiveScene()->GetRootObjects())
            for (Collider* c : root->GetBehavioursInChildren<Collider>()) {
                SceneObject& o = c->object();
                if (!c->enabled() || !o.activeInHierarchy()) continue;
                const Vector3 p = o.position();
                const Quaternion q = o.rotation();
                btTransform t(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
                const int group = 1 << o.layer(), mask = MaskOf(o.layer());
                Rigidbody* rb = o.GetBehaviour<Rigidbody>();
                if (rb && !rb->isKinematic) {
                    btCollisionShape* shape = ShapeOf(*c);
                    btVector3 inertia;
                    shape->calculateLocalInertia(1, inertia);
                    auto b = std::make_unique<btRigidBody>(
                        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape, inertia));
                    b->setWorldTransform(t);
                    b->setActivationState(DISABLE_DEACTIVATION);
                    b->setCcdMotionThreshold(0.07f);
                    b->setCcdSweptSphereRadius(0.06f);
                    world.addRigidBody(b.get(), group, mask);
                    arrows.push_back(b.get());
                    objects.push_back(std::move(b));
                    continue;
                }
                auto b = std::make_unique<btCollisionObject>();
                b->setCollisionShape(ShapeOf(*c));
                b->setWorldTransform(t);
                int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
                if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                b->setCollisionFlags(flags);
                world.addCollisionObject(b.get(), group, mask);
                objects.push_back(std::move(b));
            }
        Reset();
    }
    void Reset() {
        for (size_t i = 0; i < arrows.size(); ++i) {
            Vector3 p = layout.ArrowStart(int(i)), v = layout.ArrowVelocity(int(i));
            btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            arrows[i]->setWorldTransform(t);
            arrows[i]->setInterpolationWorldTransform(t);
            arrows[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            arrows[i]->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
};

void BM_WorstVolleyBareBullet(benchmark::State& state) {
    Volley v;
    std::string error;
    if (!v.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BareVolley bare(*v.world, v.layout);
    int n = 0;
    for (auto _ : state) {
        bare.world.stepSimulation(1.0f / 60, 0);
        if (++n == kVolleyFrames) {
            state.PauseTiming();
            bare.Reset();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(bare.objects.size());
    state.counters["arrows"] = double(bare.arrows.size());
}
BENCHMARK(BM_WorstVolleyBareBullet)->Iterations(4 * kVolleyFrames)->Unit(benchmark::kMicrosecond);

} // namespace
