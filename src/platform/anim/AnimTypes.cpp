/*
 * Makes Animator loadable from scene files under the name "Animator".
 */
#include "platform/EngineTypes.h"
#include "platform/anim/Animator.h"

void engine_types::Anim() {
    BehaviourTypes::Register<Animator>("Animator");
}
