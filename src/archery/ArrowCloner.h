// The one place where clones of arrows are made: every gate that clones hands
// its arrows here, so what a clone is (and what a pass may cost) is decided
// once for every kind of gate.
#pragma once

#include "archery/ArrowGate.h"
#include "archery/ArrowMemory.h"
#include "kit/PoolObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"

// One arrow crossing a gate.
struct CloneOrder {
    GateEffect effect;      // what the gate does to it
    Ref<PoolObject> prefab; // the pooled arrow template the clones are taken from
    SceneObject* holder;    // the clones' parent
    Ref<SceneObject> arrow; // the arrow crossing
    Vector3 position;       // where it crossed
    Quaternion rotation;    // its rotation there
};

// Makes the effect.arrows - 1 clones of the order's arrow. Each is taken from
// the pool, placed where the arrow crossed (scattered by effect.scatter in
// world x and y), put under the holder, given the arrow's velocity and kind
// (effect.kind when it sets one), remembered in `memory` so that it does not
// pass this gate again in this volley, and listed in the supply's holder.
// With a fan, the clones and the arrow itself then turn to their share of it.
// Returns the clones made, fewer than asked when the pool runs dry.
int CloneArrows(const CloneOrder& order, ArrowMemory& memory);
