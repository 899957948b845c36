// Particle systems: emit, move and age particles; drawing is the renderer's,
// which reads the live particles. Stepped by ParticleSystemSimulator in the
// Animate step, in scaled time, drawing from the world's seeded random source
// so that the same seed gives the same particles. Settings: ParticleModules.h.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/particles/ParticleModules.h"

#include <span>
#include <vector>

// One live particle. Position and velocity are in the simulation space: the
// system's local space (Local) or world space (World).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1;
    Color startColor = Color::white();
    Color color = Color::white(); // start colour times colour over lifetime
    float startLifetime = 1;
    float remainingLifetime = 1;
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour {
public:
    using ListedAs = ParticleSystem; // the simulator and the drawing walk the enabled systems

    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    // Non-zero: draws from a source of its own seeded with this at each Play, so
    // a look-only effect leaves the world's sequence (and so a run) unchanged.
    int randomSeed = 0;

    void fields(FieldVisitor& v) override;

    const MainModule& main() const { return main_; }
    MainModule& mutableMain() { return main_; }

    // Starts a cycle from its beginning (after the start delay); nothing while already emitting.
    void Play();
    // Stops emitting; live particles play out unless cleared.
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle.
    void Clear();
    // From Play until Stop or, without looping, until the cycle is over and the last particle gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emitting or holding live particles.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;
    // Seconds since Play, start delay included.
    float time() const { return static_cast<float>(elapsed_); }

    // Advances by `dt` seconds: ages, moves and emits. ParticleSystemSimulator calls it.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(double from, double to);
    void EmitOne(RandomSource& random);
    RandomSource& Source();

    MainModule main_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    double elapsed_ = 0;
    float delay_ = 0;
    RandomSource ownRandom_;
};
