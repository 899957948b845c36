/*
 * Renders a small scene and reads back the centre pixel to see whether particles were drawn. The
 * fixture puts a red burst before a camera that clears to green, so red means drawn and green
 * means not. Each test steps the world, checks the colour, then disables the burst and steps
 * again.
 */
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "support/GlTest.h"

namespace {

constexpr int kW = 90, kH = 160;

// The game's renderer wiring: particle systems hand their particles to it.
class ParticleDrawTest : public GlTest<kW, kH> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Without a renderer there is nothing to draw with, so the scene is not built and burst
        // stays null.
        if (!renderer) return;
        (*world)->AddSystem(std::make_unique<ParticleSystemSimulator>());
        Scene* scene = LoadJson(R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "behaviours": [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 1, 0, 1]}]},
          {"name": "Burst", "position": [0, 0, 6], "behaviours": [{"type": "ParticleSystem",
            "main": {"duration": 5, "looping": false, "startLifetime": {"constant": 5},
                     "startSpeed": {"constant": 0}, "startSize": {"constant": 2},
                     "startColor": {"constant": [1, 0, 0, 1]}, "gravityModifier": 0},
            "shape": {"shape": "Sphere", "radius": 0},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 3}]}}]}]})");
        ASSERT_TRUE(scene);
        // The second root object is Burst, after Camera; reordering the JSON would break this
        // index.
        burst = scene->GetRootObjects()[1]->GetBehaviour<ParticleSystem>();
    }
    ParticleSystem* burst = nullptr;
};

TEST_F(ParticleDrawTest, EnabledSystemsAreDrawnAndDisabledOnesAreNot) {
    world->Step(2);
    ASSERT_EQ(burst->particleCount(), 3);
    ExpectColour(At(kW / 2, kH / 2), {255, 0, 0}, 30);
    burst->SetEnabled(false);
    world->Step();
    ExpectColour(At(kW / 2, kH / 2), {0, 255, 0});
}

TEST_F(ParticleDrawTest, AnotherWorldsParticlesAreNotDrawnHere) {
    world->Step(2);
    ExpectColour(At(kW / 2, kH / 2), {255, 0, 0}, 30);
    TestWorld other;
    other->AddSystem(std::make_unique<ParticleSystemSimulator>());
    other.LoadJson(R"({"objects": [{"name": "Far", "position": [0, 0, 6], "behaviours": [
        {"type": "ParticleSystem", "main": {"startColor": {"constant": [0, 0, 1, 1]}, "startSize": {"constant": 3}}}]}]})");
    other.Step(10);
    burst->SetEnabled(false);
    // Building and stepping the other world left it current. After the switch back, blue at the
    // centre would mean its particles leaked into this world's frame.
    world->world().MakeCurrent();
    world->Step();
    ExpectColour(At(kW / 2, kH / 2), {0, 255, 0});
}

} // namespace
