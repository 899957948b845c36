/*
 * Steps particle systems in a headless world and checks how many particles live, how they age,
 * move and are coloured, and which random numbers they use. A system plays as soon as it is added,
 * but nothing is emitted before the first Step, so the tests set its modules between the two. The
 * expected numbers rest on fixed time steps: a particle has age zero in the step that emits it and
 * grows older from the next one. Two steps of 0.1 s therefore leave the first particle 0.1 s old.
 */
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A headless world whose particle systems are stepped each frame.
class ParticleWorld : public TestWorld {
public:
    explicit ParticleWorld(uint64_t seed = 1, double dt = 0.125) : TestWorld(seed, dt) {
        world().AddSystem(std::make_unique<ParticleSystemSimulator>());
    }
};

class ParticleTest : public ::testing::Test {
protected:
    // The values are written after the system has begun to play, which still works because
    // emission waits for the world's next step. Modules that are not set here keep their defaults,
    // so tests change those on the returned pointer before stepping.
    ParticleSystem* Make(ParticleWorld& world, float duration, bool looping, float rate,
                         float lifetime) {
        SceneObject* o = world->CreateObject("Effect");
        ParticleSystem* p = o->AddBehaviour<ParticleSystem>(); // plays on awake
        MainModule& m = p->mutableMain();
        m.duration = duration;
        m.looping = looping;
        m.startLifetime = lifetime;
        p->emission.rateOverTime = rate;
        return p;
    }
    // At 0.1 s per step, ten steps make one second, which the step counts in these tests rely on.
    ParticleWorld w{1, 0.1};
};

TEST_F(ParticleTest, NonLoopingSystemStopsAfterDurationAndDiesAfterTheLastLifetime) {
    ParticleSystem* p = Make(w, 1, false, 10, 0.55f);
    w.Step(5);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 5);
    w.Step(5); // 1 s: the cycle is over; of the ten emitted, those younger than 0.55 s live
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isAlive());
    // A system that ran out its duration still counts as playing until its last particle dies,
    // unlike one ended by Stop().
    EXPECT_TRUE(p->isPlaying());
    // Emission comes at 0.1, 0.2 and so on up to 1.0 s. At 1.0 s those from 0.5 s onwards are at
    // most 0.5 s old, which makes six.
    EXPECT_EQ(p->particleCount(), 6);
    w.Step(5);
    EXPECT_TRUE(p->isAlive()); // the one emitted at 1 s lives until 1.55 s
    EXPECT_EQ(p->particleCount(), 1);
    w.Step(1);
    EXPECT_FALSE(p->isAlive());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FLOAT_EQ(p->main().duration, 1);
}

struct BurstCase {
    bool looping;
    int frames; // of 0.1 s
    int alive;
};

class ParticleBurstTest : public ParticleTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstTest, BurstsFireOncePerCycle) {
    // The rate is zero and the lifetime of 100 s outlasts every case, so the live count equals the
    // total the bursts have emitted.
    ParticleSystem* p = Make(w, 1, GetParam().looping, 0, 100);
    p->emission.bursts = {{0, 5}, {0.45f, 2}};
    w.Step(GetParam().frames);
    EXPECT_EQ(p->particleCount(), GetParam().alive);
}

// One cycle gives 5 + 2 = 7. Looping for 12 frames adds the first burst of the second cycle, 7 + 5
// = 12, and 25 frames reach 2.5 s, past the burst at 2.45 s, for 3 * 7 = 21. Without looping the
// count stays at 7.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleBurstTest,
                         ::testing::Values(BurstCase{false, 1, 5}, BurstCase{false, 5, 7},
                                           BurstCase{false, 25, 7}, BurstCase{true, 9, 7},
                                           BurstCase{true, 12, 12}, BurstCase{true, 25, 21}));

TEST(ParticleRateTest, RateOverTimeEmitsItsCountOverOneSecond) {
    ParticleWorld w(1, 1.0 / 60.0);
    SceneObject* o = w->CreateObject("Effect");
    ParticleSystem* p = o->AddBehaviour<ParticleSystem>();
    // Longer than the two seconds simulated, so no death disturbs the count.
    p->mutableMain().startLifetime = 5;
    p->emission.rateOverTime = 30;
    // Each step is worth 30 / 60 = half a particle, so the fraction has to be carried from step to
    // step. Rounding down in each step would emit nothing at all.
    w.Step(60);
    EXPECT_EQ(p->particleCount(), 30);
    w.Step(60);
    EXPECT_EQ(p->particleCount(), 60);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem* p = Make(w, 1, true, 0, 100);
    p->mutableMain().maxParticles = 10;
    p->emission.bursts = {{0, 100}};
    // Nothing dies within these steps, so the ten places stay filled and the rest of the burst of
    // 100 finds no room.
    w.Step(3);
    EXPECT_EQ(p->particleCount(), 10);
}

TEST_F(ParticleTest, ColourOverLifetimeAtMidLife) {
    ParticleSystem* p = Make(w, 1, false, 0, 1);
    p->emission.bursts = {{0, 1}};
    p->mutableMain().startColor.constant = Color(1, 1, 0.5f, 1);
    p->colorOverLifetime.enabled = true;
    // Keys pair a value with a time from 0 to 1 over the particle's life. Halfway, the gradient
    // gives (0.5, 0, 0.5) with alpha 0.5, and that is multiplied by the start colour.
    p->colorOverLifetime.gradient.colorKeys = {{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}};
    p->colorOverLifetime.gradient.alphaKeys = {{1, 0}, {0, 1}};
    w.Step(6); // emitted in the first step, then aged 0.5 s
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    EXPECT_NEAR(q.remainingLifetime, 0.5f, 1e-5);
    EXPECT_NEAR(q.color.r, 0.5f, 1e-5);
    EXPECT_NEAR(q.color.g, 0, 1e-5);
    EXPECT_NEAR(q.color.b, 0.25f, 1e-5); // start colour's blue 0.5 times the gradient's 0.5
    EXPECT_NEAR(q.color.a, 0.5f, 1e-5);
}

TEST_F(ParticleTest, StopLetsParticlesDieAndStopAndClearRemovesThem) {
    ParticleSystem* p = Make(w, 1, true, 10, 0.35f);
    w.Step(5);
    // Emission ends at once and isPlaying turns false, while the particles already out live on and
    // keep isAlive true.
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isAlive());
    int live = p->particleCount();
    EXPECT_GT(live, 0);
    // At 0.5 s the oldest live particle is 0.3 s old; this step takes it to 0.4 s, past its
    // lifetime of 0.35 s.
    w.Step(1);
    EXPECT_LT(p->particleCount(), live); // aging goes on, emitting does not
    // Another 0.5 s is longer than a whole lifetime, so none can be left.
    w.Step(5);
    EXPECT_FALSE(p->isAlive());
    p->Play();
    w.Step(5);
    EXPECT_GT(p->particleCount(), 0);
    // This variant takes effect immediately, with no step needed before the count is zero.
    p->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(ParticleTest, GravityAndWorldSpaceMoveParticles) {
    ParticleSystem* p = Make(w, 1, false, 0, 5);
    p->emission.bursts = {{0, 1}};
    p->shape.enabled = false; // from the origin along +z
    p->mutableMain().startSpeed = 2;
    p->mutableMain().gravityModifier = 1;
    p->mutableMain().simulationSpace = SimulationSpace::World;
    p->object().SetPosition(Vector3(10, 0, 0));
    w.Step(11); // emitted, then 1 s of flight
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    // One second of gravity gives -9.81, while the start speed of 2 along z carries the particle 2
    // units.
    EXPECT_NEAR(q.velocity.y, -9.81f, 1e-3);
    EXPECT_NEAR(q.position.x, 10, 1e-4);
    EXPECT_NEAR(q.position.z, 2, 1e-4);
    p->object().SetPosition(Vector3(0, 0, 0)); // world-space particles stay behind
    EXPECT_NEAR(p->WorldPosition(q).x, 10, 1e-4);
}

// Lifetime, speed, colour and direction are all left to chance, so a change in the order or number
// of random draws shows up in the result. The particles are copied out because the world that owns
// them ends with this function.
std::vector<Particle> Simulated(uint64_t seed) {
    ParticleWorld w(seed, 0.1);
    SceneObject* o = w->CreateObject("Effect");
    ParticleSystem* p = o->AddBehaviour<ParticleSystem>();
    MainModule& m = p->mutableMain();
    m.startLifetime = {};
    m.startLifetime.mode = MinMaxMode::TwoConstants;
    m.startLifetime.min = 1;
    m.startLifetime.max = 3;
    m.startSpeed.mode = MinMaxMode::TwoConstants;
    m.startSpeed.min = 1;
    m.startSpeed.max = 4;
    m.startColor.mode = MinMaxMode::TwoConstants;
    m.startColor.max = Color(1, 0, 0);
    p->shape.shape = EmitShape::Sphere;
    p->emission.rateOverTime = 20;
    p->emission.bursts = {{0, 10}};
    w.Step(20);
    return {p->particles().begin(), p->particles().end()};
}

TEST(ParticleDeterminismTest, SameSeedSameParticlesOtherSeedOthers) {
    std::vector<Particle> a = Simulated(7), b = Simulated(7), c = Simulated(8);
    ASSERT_EQ(a.size(), b.size());
    // More than the ten of the burst, so particles from the continuous rate are compared too.
    ASSERT_GT(a.size(), 10u);
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, without a tolerance: the same seed has to repeat the run bit for bit.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime);
        EXPECT_EQ(a[i].startColor, b[i].startColor);
    }
    bool differs = a.size() != c.size();
    // The loop runs when the sizes are equal, so indexing c by a's size stays in range.
    for (size_t i = 0; !differs && i < a.size(); ++i)
        differs = !(a[i].position == c[i].position);
    EXPECT_TRUE(differs);
}

TEST(ParticleDeterminismTest, ASystemWithItsOwnSeedLeavesTheWorldsSequenceAlone) {
    // Returns the next number of the world's generator after five steps, which changes if a system
    // has drawn from it. A negative seed adds no system and gives the baseline, 0 leaves the
    // system without a seed of its own, and 42 gives it one.
    auto nextAfterSteps = [](int seed) {
        ParticleWorld w(3, 0.1);
        if (seed >= 0) {
            ParticleSystem* p = w->CreateObject("Effect")->AddBehaviour<ParticleSystem>();
            p->randomSeed = seed;
            p->mutableMain().startSpeed.mode = MinMaxMode::TwoConstants;
            p->mutableMain().startSpeed.max = 4;
            p->shape.shape = EmitShape::Sphere;
            p->emission.bursts = {{0, 10}};
            w.Step(5);
            // Makes sure the burst did happen; otherwise an untouched generator would prove
            // nothing.
            EXPECT_GE(p->particleCount(), 10);
        } else {
            w.Step(5);
        }
        return w->random().NextU32();
    };
    const uint32_t untouched = nextAfterSteps(-1);
    EXPECT_EQ(nextAfterSteps(42), untouched);
    EXPECT_NE(nextAfterSteps(0), untouched) << "without a seed of its own it draws from the world";
}

TEST(ParticleSceneTest, SceneFilesSetTheModules) {
    ParticleWorld w(1, 0.1);
    Scene* s =
        w.LoadJson(R"({"objects": [{"name": "Blood", "behaviours": [{"type": "ParticleSystem",
        "main": {"duration": 1.5, "looping": false, "startLifetime": {"mode": "TwoConstants", "min": 0.5, "max": 1},
                 "startColor": {"constant": [1, 0, 0, 1]}},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
        "shape": {"shape": "Sphere", "radius": 0.5},
        "colorOverLifetime": {"enabled": true, "gradient": {"alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}}]}]})");
    ASSERT_NE(s, nullptr);
    auto* p = s->GetRootObjects()[0]->GetBehaviour<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->main().duration, 1.5f);
    w.Step();
    EXPECT_EQ(p->particleCount(), 12);
    EXPECT_EQ(p->particles()[0].color.r, 1);
    w.Step(13);                // 1.4 s
    EXPECT_TRUE(p->isAlive()); // emitting until 1.5 s, though every particle is gone
    EXPECT_EQ(p->particleCount(), 0);
    w.Step(1);
    EXPECT_FALSE(p->isAlive());
}

TEST(ParticleSceneTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleWorld w(1, 0.1);
    SceneObject* o = w->CreateObject("Effect");
    ParticleSystem* p = o->AddBehaviour<ParticleSystem>();
    p->emission.bursts = {{0, 3}};
    p->emission.rateOverTime = 0;
    w.Step();
    EXPECT_EQ(p->particleCount(), 3);
    // Deactivating empties the system on the spot, before another step runs.
    o->SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    w.Step();
    // Reactivating starts the cycle from time 0, so the burst fires again. Merely resuming would
    // leave the count at zero, as that burst had already passed.
    o->SetActive(true);
    w.Step();
    EXPECT_EQ(p->particleCount(), 3);
}

} // namespace
