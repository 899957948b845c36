/*
 * Ties the list of arrows in flight to the children under the holder: when no child is left, the
 * list and the supply's isArrowShoot are cleared. ClearHolder forces that state early, making
 * arrows idle at once instead of after the wait in Arrow::ReturnToPool.
 */
#include "archery/ArrowHolder.h"

#include "archery/Arrow.h"
#include "archery/ArrowManager.h"

bool ArrowHolder::CheckIsHolderEmpty() const {
    return arrows.empty();
}

void ArrowHolder::OnUpdate() {
    // Children can outlast their list entries: an arrow in the ground has left the list but stays
    // here until it goes idle.
    if (object().childCount() != 0) return;
    arrows.clear();
    if (ArrowManager* supply = ArrowManager::instance.get()) supply->isArrowShoot = false;
}

void ArrowHolder::ClearHolder() {
    arrows.clear();
    ArrowManager* supply = ArrowManager::instance.get();
    SceneObject* poolParent = supply ? supply->poolParent.get() : nullptr;
    // Taken before any child moves, so every arrow under the holder is handled.
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < object().childCount(); ++i)
        children.emplace_back(object().GetChild(i));
    for (const Ref<SceneObject>& child : children) {
        SceneObject* o = child.get();
        if (!o) continue;
        o->SetActive(false);
        if (Arrow* arrow = o->GetBehaviour<Arrow>())
            arrow->GoIdle(poolParent);
        else
            o->SetParent(poolParent, true);
    }
}
