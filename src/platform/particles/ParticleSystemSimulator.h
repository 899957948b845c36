// Steps every enabled particle system of the world by the frame's scaled time,
// in the Animate step, in the order the systems were enabled.
#pragma once

#include "platform/core/WorldSystem.h"

class ParticleSystemSimulator : public WorldSystem {
public:
    void Animate(World& world) override;
};
