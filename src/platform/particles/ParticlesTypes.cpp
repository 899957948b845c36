/*
 * Registers the particle system behaviour under the type name "ParticleSystem".
 */
#include "platform/EngineTypes.h"
#include "platform/particles/ParticleSystem.h"

void engine_types::Particles() {
    BehaviourTypes::Register<ParticleSystem>("ParticleSystem");
}
