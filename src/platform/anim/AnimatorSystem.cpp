#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

void AnimatorSystem::Animate(World& world) {
    float dt = world.clock().deltaTime;
    Animator::Live().ForEach([&](Animator& a) {
        if (&a.world() == &world) a.Advance(dt);
    });
}
