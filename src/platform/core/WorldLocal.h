// A static whose value each world holds its own of: per-run state (an
// event every enemy raises, a flag of a subsystem) declared where a
// process-wide static would be,
//     static inline WorldLocal<Event<>> OnDeath;
// In(world) is that world's value, made from T's default on first use; * and
// -> reach the current world's.
#pragma once

#include "platform/core/World.h"

#include <atomic>

int NextWorldLocalSlot();

template <class T> class WorldLocal {
public:
    constexpr WorldLocal() = default;
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& In(World& world) const { return world.template Local<T>(Slot()); }
    T& operator*() const { return In(World::Current()); }
    T* operator->() const { return &In(World::Current()); }

private:
    // Handed out on first use, so declaration order across files never matters.
    int Slot() const {
        int slot = slot_.load(std::memory_order_acquire);
        if (slot >= 0) return slot;
        const int fresh = NextWorldLocalSlot();
        return slot_.compare_exchange_strong(slot, fresh, std::memory_order_acq_rel) ? fresh : slot;
    }

    mutable std::atomic<int> slot_{-1};
};
