#include "platform/particles/ParticleSystemSimulator.h"

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"

void ParticleSystemSimulator::Animate(World& world) {
    float dt = world.clock().deltaTime;
    ParticleSystem::Live().ForEach([&](ParticleSystem& p) {
        if (&p.world() == &world) p.Simulate(dt);
    });
}
