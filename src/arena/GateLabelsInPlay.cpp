/*
 * Each late step finds the first unfinished cluster among the direct children, then compares every
 * gate of this level with it, touching only labels whose state differs.
 */
#include "arena/GateLabelsInPlay.h"

#include "archery/ArrowGate.h"
#include "arena/PlatformCluster.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

void GateLabelsInPlay::OnLateUpdate() {
    const PlatformCluster* inPlay = nullptr;
    for (int c = 0; c < object().childCount() && !inPlay; ++c)
        if (PlatformCluster* cluster = object().GetChild(c)->GetBehaviour<PlatformCluster>())
            if (!cluster->playerMoved) inPlay = cluster;
    const Scene* level = object().scene();
    for (ArrowGate* gate : world().components().All<ArrowGate>()) {
        if (gate->object().scene() != level) continue;
        TextLabel* label = gate->LabelText();
        if (!label) continue;
        // Once no cluster is in play, inPlay is null and matches the null of a gate outside any
        // cluster.
        const bool shown = gate->object().GetBehaviourInParent<PlatformCluster>(true) == inPlay;
        if (label->enabled() != shown) label->SetEnabled(shown);
    }
}
