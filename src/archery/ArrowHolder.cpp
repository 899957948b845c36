/*
 * Tracks arrows in two ways that can differ: entries in the list and child objects under the
 * holder. An arrow can be taken off the list by the supply while it is still a child. The
 * per-frame step empties the list once no child is left, and ClearHolder drops the list first and
 * then sends each child to the parent the supply recorded.
 */
#include "archery/ArrowHolder.h"

#include "archery/Arrow.h"
#include "archery/ArrowManager.h"

#include <algorithm>
#include <unordered_set>

bool ArrowHolder::CheckIsHolderEmpty() const {
    return arrows.empty();
}

void ArrowHolder::Add(Ref<SceneObject> arrow) {
    arrows.push_back(std::move(arrow));
    if (arrows.size() < compactAt_) return;
    std::unordered_set<const SceneObject*> seen;
    std::erase_if(arrows,
                  [&](const Ref<SceneObject>& a) { return !a || !seen.insert(a.get()).second; });
    // Doubling what is left spaces the clean-ups out: with 40 arrows kept the next comes at 80
    // entries, with 20 kept at the floor of 64.
    compactAt_ = std::max<size_t>(64, 2 * arrows.size());
}

void ArrowHolder::OnUpdate() {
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
