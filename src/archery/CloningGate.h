// The common part of the gates that act once on each arrow of a volley and
// clone it (the multiplier and split gates): the arrow and every clone made
// here are remembered until no arrow is in flight, so clones do not pass their
// own gate again. Each pass makes a burst (one a frame), a haptic tap (one a
// second) and the pass sound; the clones come from the shared cloner.
#pragma once

#include "archery/ArrowGate.h"
#include "archery/ArrowMemory.h"
#include "kit/PoolObject.h"
#include "platform/core/SceneObject.h"

#include <cstdint>

class CloningGate : public ArrowGate {
public:
    Ref<PoolObject> arrowPref;      // the pooled arrow template of the clones
    Ref<SceneObject> arrowHolder;   // clones go under it (the supply's holder)
    Ref<SceneObject> particlesPref; // the burst when an arrow passes
    ArrowMemory checkedArrows;      // handled in the current volley
    Ref<SceneObject> boosterHolder; // where bursts go, found on the first frame
    bool isViabrate = true;         // a haptic tap is allowed

    // arrowPref, arrowHolder and particlesPref.
    void fields(FieldVisitor& v) override;
    PoolObject* ClonePrefab() const override { return arrowPref.get(); }

    // Makes the clones of one arrow, all in this frame.
    Routine Spawn(Ref<PoolObject> arrowPref, Ref<SceneObject> arrowObject, Vector3 position,
                  Quaternion rotation);
    // Holds back the haptic tap for a second after each tap.
    Routine Timer();
    void CreateParticles();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool warnedNoPool_ = false;
    int64_t burstFrame_ = -1; // the frame of the last burst
};
