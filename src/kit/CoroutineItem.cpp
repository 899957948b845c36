/*
 * Ties a routine to an owner held by a checked reference: after the owner is gone, Start only logs
 * a warning and Stop does nothing.
 */
#include "kit/CoroutineItem.h"

#include "platform/core/Log.h"

CoroutineItem::CoroutineItem(Behaviour& owner, Routine routine, bool start)
    : owner(owner), routine(std::move(routine)) {
    if (start) CoroutineItem::Start();
}

CoroutineItem::CoroutineItem(const CoroutineItem& coroutineItem)
    : std::enable_shared_from_this<CoroutineItem>(), owner(coroutineItem.owner),
      routine(coroutineItem.routine) {}

void CoroutineItem::Start() {
    Behaviour* o = owner.get();
    if (!o) {
        Log::Warning("a routine cannot start: its owner has been destroyed");
        return;
    }
    // A second Start overwrites the handle, so Stop then reaches only the newest run.
    coroutine = o->StartRoutine(routine);
}

void CoroutineItem::Stop() {
    if (!coroutine.valid()) return;
    if (Behaviour* o = owner.get()) o->StopRoutine(coroutine);
}
