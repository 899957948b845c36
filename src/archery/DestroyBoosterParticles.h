// On every burst effect: removes the burst once its particle effect has played.
#pragma once

#include "platform/core/Behaviour.h"

class DestroyBoosterParticles : public Behaviour {
public:
    float timer = 0; // seconds left before the burst removes itself

protected:
    void OnStart() override;
    void OnUpdate() override;
};
