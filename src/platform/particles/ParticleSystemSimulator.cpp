#include "platform/particles/ParticleSystemSimulator.h"

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"

namespace {

// How far ahead the walk asks for a system and for its particles: a volley's
// bursts are a couple of thousand small systems scattered over the heap, and
// their step is spent waiting for memory rather than computing.
constexpr size_t kSystemsAhead = 4, kParticlesAhead = 2;

} // namespace

void ParticleSystemSimulator::Animate(World& world) {
    float dt = world.clock().deltaTime;
    // Stepping a system lists or unlists none, so the walk may run over a copy.
    systems_ = world.components().All<ParticleSystem>();
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kSystemsAhead < n) __builtin_prefetch(systems_[i + kSystemsAhead]);
        if (i + kParticlesAhead < n)
            __builtin_prefetch(systems_[i + kParticlesAhead]->particles().data());
        systems_[i]->Simulate(dt);
    }
}
