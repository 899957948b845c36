/*
 * Makes the rigid body and the three concrete collider shapes known by name; the abstract Collider
 * gets no entry.
 */
#include "platform/EngineTypes.h"
#include "platform/core/BehaviourType.h"
#include "platform/physics/Physics.h"

void engine_types::Physics() {
    BehaviourTypes::Register<Rigidbody>("Rigidbody");
    BehaviourTypes::Register<BoxCollider>("BoxCollider");
    BehaviourTypes::Register<SphereCollider>("SphereCollider");
    BehaviourTypes::Register<CapsuleCollider>("CapsuleCollider");
}
