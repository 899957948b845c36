// A behaviour class with one registered instance per world, reached through
// Instance(). The first instance created in a world registers itself there;
// later ones stay alive but unregistered. Derived classes that extend
// OnCreate call this one first.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/WorldInstance.h"

#include <string>
#include <typeinfo>

template <class T> class MonoSingleton : public Behaviour {
public:
    // The current world's registered instance, or nullptr (with an information
    // line naming T) when none is registered or it has been destroyed.
    static T* Instance() {
        T* t = _instance.get();
        if (!t) Log::Info(std::string(DemangledName(typeid(T))) + " MonoSingletons is null");
        return t;
    }

protected:
    void OnCreate() override { _instance.Claim(static_cast<T&>(*this)); }

    static inline WorldInstance<T> _instance;
};
