#include "arena/Platform.h"

#include "arena/PlatformCluster.h"
#include "platform/core/Log.h"

#include <string>

void Platform::fields(FieldVisitor& v) {
    v("enemyNumberText", enemyNumberText);
    v("enemyHolder", enemyHolder);
    v("isFinal", isFinal);
}

void Platform::OnStart() {
    SceneObject* parent = object().parent();
    if (parent && parent->GetBehaviour<PlatformCluster>()) {
        cluster = parent;
        clusterExists = true;
    }
    if (!enemyHolder)
        Log::Warning("Platform '" + object().name + "' has no enemy holder; it counts as empty",
                     this);
}

void Platform::OnUpdate() {
    int count = enemyHolder ? enemyHolder->childCount() : 0;
    if (enemyNumberText) enemyNumberText->SetText(std::to_string(count));
    if (clusterExists && cluster)
        if (PlatformCluster* c = cluster->GetBehaviour<PlatformCluster>()) c->CountEnemies();
    // The first time the holder is empty the label goes for the rest of the level,
    // in the same frame as the 0 is written, so a 0 is never seen.
    if (count == 0 && !platformCheck) {
        platformCheck = true;
        if (enemyNumberText) enemyNumberText->object().SetActive(false);
    }
}
