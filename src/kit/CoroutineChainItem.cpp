/*
 * Runs routines one after another. Start wraps the item's routine in ChainStep, which awaits it
 * and then starts whatever successor Then has put in the shared link.
 */
#include "kit/CoroutineChainItem.h"

#include "platform/core/Log.h"

CoroutineChainItem::CoroutineChainItem(Behaviour& owner, Routine routine, bool head)
    : CoroutineItem(owner, std::move(routine), false) {
    if (head) Start();
}

CoroutineChainItem::CoroutineChainItem(const CoroutineItem& coroutineItem)
    : CoroutineItem(coroutineItem) {}

// The link is not copied, so the new item begins without a successor.
CoroutineChainItem::CoroutineChainItem(const CoroutineChainItem& coroutineItem)
    : CoroutineItem(coroutineItem) {}

void CoroutineChainItem::Start() {
    Behaviour* o = owner.get();
    if (!o) {
        Log::Warning("a routine chain cannot start: its owner has been destroyed");
        return;
    }
    coroutine = o->StartRoutine(ChainStep(routine, link_));
}

Routine CoroutineChainItem::ChainStep(Routine routine, std::shared_ptr<Link> link) {
    co_await routine;
    // The successor is looked up once, when the routine ends, so Then has to be called before
    // that.
    if (std::shared_ptr<CoroutineChainItem> next = link->next) next->Start();
}

std::shared_ptr<CoroutineChainItem>
CoroutineChainItem::Then(const std::shared_ptr<CoroutineItem>& nextCoroutine) {
    if (!nextCoroutine) {
        Log::Error("CoroutineChainItem.Then was given no item");
        return nullptr;
    }
    // The given item may already be running by itself; stopped here, it runs only in its turn.
    nextCoroutine->Stop();
    auto fresh = std::make_shared<CoroutineChainItem>(*nextCoroutine);
    // An item has one successor: a second Then replaces the first.
    link_->next = fresh;
    fresh->parrentCoroutine = std::static_pointer_cast<CoroutineChainItem>(weak_from_this().lock());
    return fresh;
}
