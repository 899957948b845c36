/*
 * Links volumes, gates and glows by searching an object and its parents, and gathers the layers of
 * cloning gates.
 */
#include "archery/ArrowGate.h"

#include "kit/NeaonActivator.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

NeaonActivator* ArrowGate::Glow() const {
    return object().GetBehaviourInParent<NeaonActivator>(true);
}

ArrowGate* ArrowGate::Of(const SceneObject& volume) {
    return volume.GetBehaviourInParent<ArrowGate>(true);
}

// Colliders on layers 3 and 5 give 8 | 32 = 40; with no cloning gate the mask is 0.
int ArrowGate::CloningLayerMask(const World& world) {
    int mask = 0;
    for (const ArrowGate* gate : world.components().All<ArrowGate>())
        if (gate->Effect().Clones())
            for (const Collider* c : gate->object().GetBehavioursInChildren<Collider>(true))
                mask |= 1 << c->object().layer();
    return mask;
}
