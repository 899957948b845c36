// The gates of one platform cluster (or of the boss arena): removed all at once,
// each with a burst, when the cluster is cleared or the boss dies. A holder
// left unset is the manager's own child named "Multipliers", "Fire" or "Ice",
// so a level can fill a group template (templates/archery/gate_group.json) with
// its gates without naming the holders.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <vector>

class BoosterManager : public Behaviour {
public:
    Ref<SceneObject> multipliersHolder;        // its children: the multiplier gates
    Ref<SceneObject> fireBoostersHolder;       // its children: the fire gates
    Ref<SceneObject> iceBoostersHolder;        // its children: the ice gates
    Ref<SceneObject> particlesPref;            // burst of a removed multiplier gate
    Ref<SceneObject> fireParticlesPref;        // burst of a removed fire gate
    Ref<SceneObject> iceParticlesPref;         // burst of a removed ice gate
    std::vector<Ref<SceneObject>> multipliers; // filled on the first frame, in child order
    std::vector<Ref<SceneObject>> fireBoosters;
    std::vector<Ref<SceneObject>> iceBoosters;

    void fields(FieldVisitor& v) override;

    // Replaces every gate by its burst and deactivates it.
    void DestroyBoosters();

protected:
    void OnStart() override;
};
