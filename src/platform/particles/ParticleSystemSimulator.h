// Steps every enabled particle system of the world by the frame's scaled time,
// in the Animate step, in the order the systems were enabled.
#pragma once

#include "platform/core/WorldSystem.h"

#include <vector>

class ParticleSystem;

class ParticleSystemSimulator : public WorldSystem {
public:
    void Animate(World& world) override;

private:
    std::vector<ParticleSystem*> systems_; // the systems of the step being run
};
