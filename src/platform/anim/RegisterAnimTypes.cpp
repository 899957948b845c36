/*
 * Enters the animator and particle behaviours in BehaviourTypes, keyed by class name.
 */
#include "platform/anim/Animator.h"
#include "platform/particles/ParticleSystem.h"

void RegisterAnimTypes() {
    BehaviourTypes::Register<Animator>("Animator");
    BehaviourTypes::Register<ParticleSystem>("ParticleSystem");
}
