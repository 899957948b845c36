// Advances every enabled animator of the world by the frame's scaled time, in
// the Animate step (after routines), in the order the animators were enabled.
#pragma once

#include "platform/core/WorldSystem.h"

class AnimatorSystem : public WorldSystem {
public:
    void Animate(World& world) override;
};
