// Shows the labels of the gates in play only, so a far gate's "x3" never reads
// through a near translucent gate. While a cluster is in play (the first one
// of its PlatformManager, on the same object, that has not yet sent the player
// on; checked in the late step, after the clusters' own checks) only its
// gates show their labels: those of the clusters further on and of those
// already cleared are hidden, and so are the level's gates that belong to no
// cluster (the boss arena's, the final gate). Once every cluster has sent the
// player on, only the gates that belong to no cluster show theirs.
#pragma once

#include "platform/core/Behaviour.h"

class GateLabelsInPlay : public Behaviour {
protected:
    void OnLateUpdate() override;
};
