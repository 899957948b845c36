// Behaviour classes known to the engine: the name files use, how to make one,
// the class's execution order (lower runs first; default 0) and the kind of
// live components it is listed as (see ComponentRegistry.h).
#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

class Behaviour;

struct BehaviourType {
    std::string name;
    std::type_index id;
    int executionOrder = 0;
    std::unique_ptr<Behaviour> (*create)() = nullptr; // none for abstract classes
    bool (*isInstance)(const Behaviour&) = nullptr;
    int listedKind = -1; // -1: instances are not listed
    // Cleared the first time the base class's empty step runs for this type, so
    // classes that do not override a step are not called for it every frame.
    bool hasUpdate = true;
    bool hasFixedUpdate = true;
    bool hasLateUpdate = true;
};

class BehaviourTypes {
public:
    // The type record of T, made on first use. Classes may declare
    // `static constexpr int executionOrder = N;`.
    template <class T> static BehaviourType& Of();
    // Makes T loadable from files under `name` (default: its full C++ name;
    // namespaced classes are also found by their last name component).
    template <class T> static BehaviourType& Register(std::string_view name = {});
    static const BehaviourType* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void AddName(BehaviourType& type, std::string_view name);
};

template <class T> BehaviourType& BehaviourTypes::Of() {
    static BehaviourType type = [] {
        BehaviourType t{DemangledName(typeid(T)), std::type_index(typeid(T))};
        if constexpr (requires { T::executionOrder; }) t.executionOrder = T::executionOrder;
        if constexpr (requires { typename T::ListedAs; })
            t.listedKind = ListedKind::Of<typename T::ListedAs>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
        t.isInstance = [](const Behaviour& b) {
            if constexpr (std::is_same_v<T, Behaviour>)
                return (void)b, true;
            else
                return dynamic_cast<const T*>(&b) != nullptr;
        };
        return t;
    }();
    return type;
}

template <class T> BehaviourType& BehaviourTypes::Register(std::string_view name) {
    BehaviourType& t = Of<T>();
    AddName(t, name.empty() ? std::string_view(t.name) : name);
    return t;
}
