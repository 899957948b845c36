// A burst on a fire or ice gate when something passes: once per arrow object
// for the whole level, at every entry for anything else, and at most one a
// frame (those of one frame would stand one on another at the gate).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class BoosterParticles : public Behaviour {
public:
    Ref<SceneObject> particlesPref;              // the burst, made a child of the gate
    std::vector<Ref<SceneObject>> checkedArrows; // arrows that have burst here; never emptied

    void fields(FieldVisitor& v) override;

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    std::unordered_set<int> checkedIds_; // the instance ids of checkedArrows, for the lookup
    int64_t burstFrame_ = -1;            // the frame of the last burst
};
