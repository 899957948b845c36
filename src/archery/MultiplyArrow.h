// A multiplier gate: every arrow passing through comes out as `multiplier`
// arrows of its kind, once per gate and volley.
#pragma once

#include "kit/PoolObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class MultiplyArrow : public Behaviour {
public:
    Ref<PoolObject> arrowPref;                   // the pooled arrow template of the clones
    Ref<SceneObject> arrowHolder;                // clones go under it (the supply's holder)
    Ref<SceneObject> particlesPref;              // the burst when an arrow passes
    int multiplier = 0;                          // the factor N
    Ref<TextLabel> multiplierText;               // "x" followed by N
    std::vector<Ref<SceneObject>> checkedArrows; // handled in the current volley
    Ref<SceneObject> boosterHolder;              // where bursts go, found on the first frame
    Ref<SceneObject> glow;                       // the gate's own particle glow
    bool isViabrate = true;                      // a haptic tap is allowed

    void fields(FieldVisitor& v) override;

    // Makes the `multiplier` - 1 clones of one arrow, all in this frame.
    Routine Spawn(Ref<PoolObject> arrowPref, Ref<SceneObject> arrowObject, Vector3 position,
                  Quaternion rotation);
    // Holds back the haptic tap for a second after each tap.
    Routine Timer();
    void CreateParticles();
    // Switches the gate's glow off.
    void turnOffGlow();
    // A burst at the gate, then the gate is destroyed (for level scripts).
    void DestroyMultiplier();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    // Marks `arrow` handled in this volley.
    void Check(const SceneObject& arrow);

    bool warnedNoPool_ = false;
    // The instance ids of checkedArrows: a volley of a thousand arrows asks for
    // each of them, which a walk of the list would make quadratic.
    std::unordered_set<int> checkedIds_;
    int64_t burstFrame_ = -1; // the frame of the last burst
};
