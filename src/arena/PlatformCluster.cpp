/*
 * Counts the enemies on its platforms and sends the player on once, when this cluster and those
 * before it are empty. Platforms directly under the cluster call CountEnemies every frame, and
 * ClusterCheck polls the sum. OnStart gathers the earlier siblings that PredecessorsCleared reads.
 */
#include "arena/PlatformCluster.h"

#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "platform/core/Log.h"

void PlatformCluster::fields(FieldVisitor& v) {
    v("boosters", boosters);
    v("platforms", platforms);
}

void PlatformCluster::CountEnemies() {
    int sum = 0;
    for (const Ref<SceneObject>& p : platforms) {
        if (!p) continue;
        const Platform* platform = p->GetBehaviour<Platform>();
        if (platform && platform->enemyHolder) sum += platform->enemyHolder->childCount();
    }
    enemiesLeft = sum;
}

void PlatformCluster::OnStart() {
    CountEnemies();
    StartRoutine(ClusterCheck());
    SceneObject* parent = object().parent();
    platformManager = parent ? parent->GetBehaviour<PlatformManager>() : nullptr;
    if (!platformManager) {
        Log::Error("Platform Manager is null in " + (parent ? parent->name : "the scene root"),
                   this);
        // The list of earlier clusters stays empty here, so this cluster waits only for its own
        // enemies.
        return;
    }
    siblingIndex = object().GetSiblingIndex();
    // At sibling index 2 this visits children 0, 1 and 2; the last is this cluster and is skipped.
    for (int i = 0; i <= siblingIndex && i < parent->childCount(); ++i) {
        PlatformCluster* c = parent->GetChild(i)->GetBehaviour<PlatformCluster>();
        if (c && c != this) allPlatformClusters.push_back(c);
    }
}

bool PlatformCluster::PredecessorsCleared() const {
    for (const Ref<PlatformCluster>& c : allPlatformClusters)
        if (c && c->enemiesLeft >= 1) return false;
    return true;
}

// Waits a frame, so a cluster that starts empty sends the player on in the
// level's second frame, then checks once a frame until it has acted.
Routine PlatformCluster::ClusterCheck() {
    co_await NextFrame();
    while (!playerMoved) {
        if (enemiesLeft <= 0 && PredecessorsCleared()) {
            // Asked only once: a jump refused for lack of arrows is not retried.
            if (PlayerMove* mover = PlayerMove::instance.get()) mover->MoveToNextPoint();
            if (boosters) boosters->DestroyBoosters();
            playerMoved = true;
        }
        co_await NextFrame();
    }
}
