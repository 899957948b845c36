// A group of platforms cleared together: once it and every cluster before it
// are empty, it sends the player to the next shooting point and removes its gates.
#pragma once

#include "archery/BoosterManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

#include <vector>

class PlatformManager;

class PlatformCluster : public Behaviour {
public:
    Ref<BoosterManager> boosters;            // this cluster's gates; may be none
    std::vector<Ref<SceneObject>> platforms; // each carries a Platform
    int enemiesLeft = 0;                     // objects on the platforms' holders
    bool playerMoved = false;                // this cluster has sent the player on
    Ref<PlatformManager> platformManager;    // on the parent, found on the first frame
    int siblingIndex = 0;
    std::vector<Ref<PlatformCluster>> allPlatformClusters; // the clusters before this one

    void fields(FieldVisitor& v) override;

    // Sums the child counts of the platforms' enemy holders into enemiesLeft.
    void CountEnemies();

protected:
    void OnStart() override;

private:
    // Every cluster before this one has fewer than one enemy left (none counts as cleared).
    bool PredecessorsCleared() const;
    Routine ClusterCheck();
};
