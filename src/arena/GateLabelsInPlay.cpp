#include "arena/GateLabelsInPlay.h"

#include "archery/ArrowGate.h"
#include "arena/PlatformCluster.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

void GateLabelsInPlay::OnLateUpdate() {
    bool inPlayFound = false;
    for (int c = 0; c < object().childCount(); ++c) {
        PlatformCluster* cluster = object().GetChild(c)->GetBehaviour<PlatformCluster>();
        if (!cluster) continue;
        const bool inPlay = !inPlayFound && !cluster->playerMoved;
        inPlayFound = inPlayFound || inPlay;
        BoosterManager* boosters = cluster->boosters.get();
        if (!boosters) continue;
        for (ArrowGate* gate : boosters->object().GetBehavioursInChildren<ArrowGate>(true))
            if (TextLabel* label = gate->LabelText(); label && label->enabled() != inPlay)
                label->SetEnabled(inPlay);
    }
}
