// Placed on a platform cluster of a tutorial level: advances the tutorial one
// step, once, when its cluster has no enemy left. It waits 0.2 s after it is
// made before it may advance, so a cluster empty from the start does not skip
// the first panel at once.
#pragma once

#include "platform/core/Behaviour.h"

class PlatformCluster;

class TutorialClusterController : public Behaviour {
public:
    Ref<PlatformCluster> platClus; // the cluster on the same object
    bool addStep = false;          // this controller may still advance the tutorial

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
};
