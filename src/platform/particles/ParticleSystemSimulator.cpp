#include "platform/particles/ParticleSystemSimulator.h"

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"

void ParticleSystemSimulator::Animate(World& world) {
    float dt = world.clock().deltaTime;
    world.components().ForEach<ParticleSystem>([&](ParticleSystem& p) { p.Simulate(dt); });
}
