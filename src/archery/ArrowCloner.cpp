#include "archery/ArrowCloner.h"

#include "archery/Arrow.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "kit/PoolManager.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace {

Quaternion FanTurn(const GateEffect& effect, int i) {
    return Quaternion::AngleAxis(effect.FanAngle(i), Vector3::up());
}

// Turns an arrow in flight, its body's velocity with it.
void Turn(SceneObject& arrow, Quaternion turn) {
    arrow.SetRotation(turn * arrow.rotation());
    if (Rigidbody* body = arrow.GetBehaviour<Rigidbody>())
        body->SetVelocity(turn * body->velocity());
}

} // namespace

int CloneArrows(const CloneOrder& order, ArrowMemory& memory) {
    const GateEffect& effect = order.effect;
    ArrowManager* supply = ArrowManager::instance.get();
    PoolManager* pool = PoolManager::Instance();
    const SceneObject* origin = order.arrow.get();
    // The kind the clones take: the gate's, or the arrow's own.
    std::optional<ArrowKind> kind = effect.kind;
    if (!kind) kind = origin ? ObjectTags::KindOf(origin->tag) : ArrowKind::Normal;
    const bool fanned = effect.fanDegrees != 0;
    // The pool hands out its copies in turn, so more clones than it holds would
    // only take back arrows already flying: a pass costs at most the pool's size.
    const int pooled = pool && order.prefab ? pool->PoolSize(order.prefab->object()) : 0;
    const int last = std::min(effect.arrows, 1 + std::max(pooled, 1));
    int made = 0;
    for (int i = 1; i < last; ++i) {
        Vector3 offset;
        if (effect.scatter > 0) {
            offset.x = Random::Range(-effect.scatter, effect.scatter);
            offset.y = Random::Range(-effect.scatter, effect.scatter);
        }
        const Quaternion rotation = fanned ? FanTurn(effect, i) * order.rotation : order.rotation;
        PoolObject* copy =
            pool ? pool->ReuseObject(order.prefab, order.position + offset, rotation) : nullptr;
        if (!copy) break;
        ++made;
        SceneObject& clone = copy->object();
        clone.SetParent(order.holder, true);
        Arrow* cloneArrow = clone.GetBehaviour<Arrow>();
        if (cloneArrow) cloneArrow->Multiply(order.arrow);
        memory.Remember(clone);
        if (supply && supply->arrowHolder) supply->arrowHolder->Add(clone);
        if (!cloneArrow) continue;
        if (kind) cloneArrow->SetKind(*kind);
        if (fanned)
            if (Rigidbody* body = cloneArrow->rb.get())
                body->SetVelocity(FanTurn(effect, i) * body->velocity());
    }
    if (fanned && effect.arrows > 1)
        if (SceneObject* arrow = order.arrow.get()) Turn(*arrow, FanTurn(effect, 0));
    return made;
}
