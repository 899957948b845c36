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
void RunVolleys(benchmark::State& state, int arrows) {
    Volley v;
    v.arrowCount = arrows;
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
    // Seconds of a frame per arrow shot.
    state.counters["per_arrow"] =
        benchmark::Counter(double(state.iterations()) * arrows,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WorstVolleyFrame(benchmark::State& state) {
    RunVolleys(state, kArrows);
}
// Whole volleys only, so that each repetition weighs every frame of a volley alike.
BENCHMARK(BM_WorstVolleyFrame)->Iterations(4 * kVolleyFrames)->Unit(benchmark::kMicrosecond);

// The same volley with more or fewer arrows: how a frame's cost grows with them.
void BM_WorstVolleyFrameArrows(benchmark::State& state) {
    RunVolleys(state, int(state.range(0)));
}
BENCHMARK(BM_WorstVolleyFrameArrows)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(2 * kVolleyFrames)
    ->Unit(benchmark::kMicrosecond);

// Baseline: a bare Bullet world holding the same bodies as the engine's
// world (every collider's shape, size, place, trigger or solid and layer
// masks; every body, those whose colliders sit elsewhere with an empty shape),
// the clones the gates make added at the frame the engine made them, stepped
// on the engine's fixed-step schedule with its settings.
struct BareVolley : BareBulletWorld {
    struct Start {
        btRigidBody* body;
        btTransform pose;
        btVector3 velocity;
    };
    struct Clone {
        btCollisionObject* object;
        int group, mask;
        btTransform pose;
        btVector3 velocity;
    };
    std::vector<Start> starts;              // the bodies at a volley's start
    std::vector<std::vector<Clone>> clones; // out of the world until their frame
    FixedSchedule schedule, startSchedule;

    static int MaskOf(int layer) {
        int mask = 0;
        for (int other = 0; other < 32; ++other)
            if (!Physics::GetIgnoreLayerCollision(layer, other)) mask |= 1 << other;
        return mask;
    }
    static btTransform PoseOf(const SceneObject& o, Vector3 center) {
        const Vector3 p = o.TransformPoint(center);
        const Quaternion q = o.rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }
    static bool Live(const Behaviour& b) { return b.enabled() && b.object().activeInHierarchy(); }
    static Rigidbody* BodyAbove(const SceneObject& o) {
        for (const SceneObject* p = &o; p; p = p->parent())
            if (Rigidbody* rb = p->GetBehaviour<Rigidbody>(); rb && Live(*rb)) return rb;
        return nullptr;
    }
    // The body's own collider: the first solid one on its object.
    static Collider* MainOf(Rigidbody& rb) {
        for (Collider* c : rb.object().GetBehaviours<Collider>())
            if (Live(*c) && !c->isTrigger) return c;
        return nullptr;
    }
    void CopyBody(Rigidbody& rb) {
        SceneObject& o = rb.object();
        Collider* main = MainOf(rb);
        btCollisionShape* shape = nullptr;
        float extent = 0;
        if (main) {
            shape = Shape(main->shape(), o.lossyScale(), extent);
            if (main->center != Vector3::zero()) {
                auto* compound = new btCompoundShape(false, 1);
                const Vector3 c = Vector3::Scale(main->center, o.lossyScale());
                compound->addChildShape(
                    btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)), shape);
                shapes.emplace_back(compound);
                shape = compound;
            }
        }
        const int group = main ? 1 << o.layer() : 0, mask = main ? MaskOf(o.layer()) : 0;
        btRigidBody* b = AddBody(shape, PoseOf(o, Vector3::zero()), group, mask, rb.mass,
                                 rb.useGravity, rb.isKinematic, extent);
        const Vector3 v = rb.velocity();
        b->setLinearVelocity(btVector3(v.x, v.y, v.z));
    }
    void CopyVolume(Collider& c) {
        SceneObject& o = c.object();
        float extent = 0;
        AddVolume(Shape(c.shape(), o.lossyScale(), extent), PoseOf(o, c.center), 1 << o.layer(),
                  MaskOf(o.layer()), c.isTrigger, BodyAbove(o) != nullptr);
    }
    void Copy(SceneObject& root) {
        for (Rigidbody* rb : root.GetBehavioursInChildren<Rigidbody>())
            if (Live(*rb)) CopyBody(*rb);
        for (Collider* c : root.GetBehavioursInChildren<Collider>())
            if (Live(*c)) {
                Rigidbody* rb = BodyAbove(c->object());
                if (!rb || c != MainOf(*rb)) CopyVolume(*c);
            }
    }

    // Copies `engine`'s world, then flies its volley to learn its clones.
    explicit BareVolley(World& engine) {
        for (SceneObject* root : engine.scenes().GetActiveScene()->GetRootObjects())
            Copy(*root);
        for (auto& o : objects)
            if (auto* b = btRigidBody::upcast(o.get()))
                starts.push_back({b, b->getWorldTransform(), b->getLinearVelocity()});
        startSchedule.accumulated = engine.clock().time - engine.clock().fixedTime;
        std::vector<Rigidbody*> seen = FindAll<Rigidbody>(engine);
        std::sort(seen.begin(), seen.end());
        for (int frame = 0; frame < kVolleyFrames; ++frame) {
            engine.Frame(1.0 / 60);
            std::vector<Rigidbody*> born;
            for (Rigidbody* rb : FindAll<Rigidbody>(engine))
                if (Live(*rb) && !std::binary_search(seen.begin(), seen.end(), rb))
                    born.push_back(rb);
            const size_t before = objects.size();
            for (Rigidbody* rb : born) {
                Copy(rb->object());
                seen.insert(std::upper_bound(seen.begin(), seen.end(), rb), rb);
            }
            clones.emplace_back();
            for (size_t i = before; i < objects.size(); ++i) {
                btCollisionObject* o = objects[i].get();
                btBroadphaseProxy* p = o->getBroadphaseHandle();
                const auto* b = btRigidBody::upcast(o);
                clones.back().push_back({o, p->m_collisionFilterGroup, p->m_collisionFilterMask,
                                         o->getWorldTransform(),
                                         b ? b->getLinearVelocity() : btVector3(0, 0, 0)});
            }
        }
        Reset();
    }
    // Takes the clones out and puts every body back where the volley starts.
    void Reset() {
        for (auto& frame : clones)
            for (const Clone& c : frame)
                if (c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object);
        for (const Start& s : starts) {
            s.body->setWorldTransform(s.pose);
            s.body->setInterpolationWorldTransform(s.pose);
            s.body->setLinearVelocity(s.velocity);
            s.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        schedule = startSchedule;
    }
    // One frame of the volley: the clones of the frame before join, then the
    // fixed steps that fall in this frame.
    void Frame(int n) {
        if (n > 0)
            for (const Clone& c : clones[n - 1]) {
                c.object->setWorldTransform(c.pose);
                c.object->setInterpolationWorldTransform(c.pose);
                if (auto* b = btRigidBody::upcast(c.object)) {
                    b->setLinearVelocity(c.velocity);
                    b->setAngularVelocity(btVector3(0, 0, 0));
                    world.addRigidBody(b, c.group, c.mask);
                } else
                    world.addCollisionObject(c.object, c.group, c.mask);
            }
        for (int i = schedule.Steps(1.0 / 60); i > 0; --i)
            world.stepSimulation(btScalar(schedule.step), 0);
    }
    size_t cloneCount() const {
        size_t n = 0;
        for (auto& frame : clones)
            n += frame.size();
        return n;
    }
};

void BM_WorstVolleyBareBullet(benchmark::State& state) {
    Volley v;
    std::string error;
    if (!v.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BareVolley bare(*v.world);
    int n = 0;
    for (auto _ : state) {
        bare.Frame(n);
        if (++n == kVolleyFrames) {
            state.PauseTiming();
            bare.Reset();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(bare.objects.size());
    state.counters["clones"] = double(bare.cloneCount());
    state.counters["empty"] =
        double(std::count_if(bare.objects.begin(), bare.objects.end(),
                             [&](const auto& o) { return o->getCollisionShape() == &bare.empty; }));
}
BENCHMARK(BM_WorstVolleyBareBullet)->Iterations(4 * kVolleyFrames)->Unit(benchmark::kMicrosecond);

} // namespace
