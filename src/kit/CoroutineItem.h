// A handle on one timed routine and the behaviour that runs it, so that
// callers can start and stop it. Items are shared objects (chains hold them).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

#include <memory>

class CoroutineItem : public std::enable_shared_from_this<CoroutineItem> {
public:
    // Stores owner and routine; with `start` runs Start at once.
    CoroutineItem(Behaviour& owner, Routine routine, bool start = true);
    // Takes over the other item's owner and routine, not its handle; does not start.
    CoroutineItem(const CoroutineItem& coroutineItem);
    CoroutineItem& operator=(const CoroutineItem&) = delete;
    virtual ~CoroutineItem() = default;

    // Asks the owner to run the routine and keeps the returned handle.
    virtual void Start();
    // Stops the stored run, if any; the handle stays stored.
    void Stop();
    // The handle of the last start (empty before Start).
    RoutineHandle Coroutine() const { return coroutine; }

protected:
    Ref<Behaviour> owner;
    RoutineHandle coroutine;
    Routine routine;
};
