/*
 * Runs one particle system from Play until its last particle dies. Play resets the clock and picks
 * the start delay; each Simulate ages and moves the live particles, then hands Emit the stretch of
 * time the step covered, from which it works out the bursts and rate particles that are due. New
 * particles are appended after the movement pass, so they first move in the following step.
 * Emission can end before playing does: a finished cycle clears emitting_ at once, while playing_
 * waits for the list to empty.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace {

const Vector3 kGravity(0, -9.81f, 0);
// Rate emission counts whole particles of accumulated time; this absorbs the
// rounding of summed frame times (60 frames of 1/60 s are one second).
constexpr double kCountSlack = 1e-4;

} // namespace

void ParticleSystem::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("main", main_);
    v("emission", emission);
    v("shape", shape);
    v("colorOverLifetime", colorOverLifetime);
    v("randomSeed", randomSeed);
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play() {
    if (emitting_) return;
    playing_ = emitting_ = true;
    elapsed_ = 0;
    // Must come before the delay is evaluated, since that can be the first draw. Seeding here
    // makes each Play repeat the same sequence.
    if (randomSeed != 0) ownRandom_.Seed(static_cast<uint64_t>(randomSeed));
    // A negative delay counts as none; otherwise emission would begin partway into the cycle.
    delay_ = std::max(0.0f, main_.startDelay.Evaluate(Source()));
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    // Particles left alive still move and age, because Simulate goes by emitting_ and the list
    // rather than by playing_.
    playing_ = emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main_.simulationSpace == SimulationSpace::World ? p.position
                                                           : object().TransformPoint(p.position);
}

void ParticleSystem::Simulate(float dt) {
    // A spent burst waits for its removal: nothing to age, move or emit, and
    // no need to touch its object's transform.
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        return;
    }
    Vector3 gravity = kGravity * main_.gravityModifier;
    // Velocities are kept in simulation space, so for Local the world's gravity has to be turned
    // into the object's axes. Without gravity the transform is not needed.
    if (main_.simulationSpace == SimulationSpace::Local && main_.gravityModifier != 0)
        gravity = object().InverseTransformDirection(gravity);
    const Vector3 pull = gravity * dt;
    const bool fade = colorOverLifetime.enabled;
    const Gradient& gradient = colorOverLifetime.gradient;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            // The last particle fills the gap and the same index is examined again, so i must not
            // advance. Removal is cheap, but the particles do not keep their order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Through a local: reading back the fields just written stalls on
        // store forwarding, once per particle.
        const Vector3 velocity = p.velocity + pull;
        p.velocity = velocity;
        p.position += velocity * dt;
        // The gradient is sampled at the fraction of life used up: 0.5 s left of 2 s gives 0.75.
        // EmitOne drops lifetimes of 0 or less, so the divisor is positive.
        p.color = fade ? p.startColor * gradient.Evaluate(1 - p.remainingLifetime / p.startLifetime)
                       : p.startColor;
        ++i;
    }
    if (emitting_) {
        double from = elapsed_;
        elapsed_ += dt;
        // The delay comes off here so that elapsed_ keeps counting from Play. With a delay of 0.5,
        // a step from 0.48 to 0.52 becomes -0.02 to 0.02, which Emit clips to start at 0.
        Emit(from - delay_, elapsed_ - delay_);
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(double from, double to) {
    if (to <= 0) return;
    from = std::max(from, 0.0);
    // The floor keeps the divisions and the cycle walk below finite when the duration is 0 or
    // negative.
    double duration = std::max(main_.duration, 1e-3f);
    // Comes before the enabled check, so a system with emission switched off still finishes its
    // cycle.
    if (!main_.looping && to >= duration) {
        to = duration;
        emitting_ = false;
    }
    if (!emission.enabled) return;
    RandomSource& random = Source();
    // Each step covers [from, to) of emission time, so every instant belongs to one step.
    for (const Burst& b : emission.bursts) {
        if (b.time < 0 || b.time >= duration) continue;
        // A long step can touch several cycles: with a duration of 1, a step from 0.9 to 2.1
        // visits cycles 0, 1 and 2, and a burst at 0 fires at 1 and at 2.
        for (double cycle = std::floor(from / duration); cycle * duration < to; ++cycle) {
            double at = cycle * duration + b.time;
            if (at < from || at >= to) continue;
            // One allocation for the burst rather than a doubling per few particles.
            const size_t room =
                std::max(0, std::min(main_.maxParticles - particleCount(), b.count));
            particles_.reserve(particles_.size() + room);
            for (int n = 0; n < b.count; ++n)
                EmitOne(random);
        }
    }
    if (emission.rateOverTime > 0) {
        // Comparing the whole particles due at both ends carries fractions over without storing a
        // remainder: at 10 per second, 0.25 to 0.42 goes from 2 to 4 and emits two.
        double before = std::floor(emission.rateOverTime * from + kCountSlack);
        double after = std::floor(emission.rateOverTime * to + kCountSlack);
        for (double n = before; n < after; ++n)
            EmitOne(random);
    }
}

RandomSource& ParticleSystem::Source() {
    return randomSeed != 0 ? ownRandom_ : world().random();
}

void ParticleSystem::EmitOne(RandomSource& random) {
    if (particleCount() >= main_.maxParticles) return;
    Particle p;
    Vector3 position, direction;
    shape.Emit(random, position, direction);
    float speed = main_.startSpeed.Evaluate(random);
    p.startLifetime = main_.startLifetime.Evaluate(random);
    p.size = main_.startSize.Evaluate(random);
    p.startColor = main_.startColor.Evaluate(random);
    // Tested only after the draws, so a dropped particle advances the random source as far as a
    // kept one.
    if (p.startLifetime <= 0) return;
    p.remainingLifetime = p.startLifetime;
    if (main_.simulationSpace == SimulationSpace::World) {
        position = object().TransformPoint(position);
        direction = object().TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * speed;
    p.color = p.startColor;
    // Simulate has not coloured this particle yet, and it can be drawn before the next step.
    if (colorOverLifetime.enabled) p.color = p.startColor * colorOverLifetime.gradient.Evaluate(0);
    particles_.push_back(p);
}
