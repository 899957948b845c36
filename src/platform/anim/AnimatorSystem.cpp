/*
 * Reads the clock once before the walk, so every animator advances by the same step.
 */
#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

void AnimatorSystem::Animate(World& world) {
    float dt = world.clock().deltaTime;
    world.components().ForEach<Animator>([&](Animator& a) { a.Advance(dt); });
}
