// Shows the labels of the gates of the cluster in play only: the labels of the
// clusters further on (and of those already cleared) are hidden, so a far
// gate's "x3" never reads through a near translucent gate. The cluster in play
// is the first one of its PlatformManager (on the same object) that has not yet
// sent the player on (checked in the late step, after the clusters' own checks);
// once all have, no cluster's gate labels show.
#pragma once

#include "platform/core/Behaviour.h"

class GateLabelsInPlay : public Behaviour {
protected:
    void OnLateUpdate() override;
};
