// The one registered behaviour of a class in each world: a level's managers
// and the scene singletons. Declared where a process-wide handle would be,
//     static inline WorldInstance<ArrowManager> instance;
// it reads like a Ref but holds nothing itself: each world's registry keeps
// its own (ComponentRegistry::Single), so two worlds alive at once, on one
// thread or several, never see each other's. Reads go to the current world.
#pragma once

#include "platform/core/World.h"

template <class T> class WorldInstance {
public:
    // The registered T of the current world; nullptr when none is registered,
    // it has been destroyed, or no world is current.
    T* get() const {
        World* world = World::CurrentOrNull();
        return world ? In(*world) : nullptr;
    }
    // The registered T of `world`.
    static T* In(const World& world) { return world.components().template Single<T>(); }

    T* operator->() const {
        T* p = get();
        if (!p) DieOnDeadRef();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Ref<T>() const { return Ref<T>(get()); }

    // Registers `b` in its own world, replacing the one before.
    static void Register(T& b) { b.world().components().SetSingle(b); }
    // Registers `b` in its own world unless one is registered there already.
    static void Claim(T& b) {
        if (!In(b.world())) Register(b);
    }
};
