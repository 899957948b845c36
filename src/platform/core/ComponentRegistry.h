// The live components of one world, by kind. A behaviour class joins a kind by
// declaring `using ListedAs = Kind;` (subclasses inherit it, so every Graphic
// is listed as a Graphic). Its instances are listed from just before their
// OnEnable until just after their OnDisable, which also runs when they are
// destroyed: enabled, on an active object, in this world only. Each list keeps
// the order the components were listed in; a component that is disabled,
// destroyed or listed while a list is walked changes nothing in that walk but
// its own visit (a removed one is skipped, a new one waits for the next walk).
// Besides the lists, the registry keeps each world's one registered component
// of a class (its managers and scene singletons; see WorldInstance.h).
#pragma once

#include "platform/core/Object.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <vector>

class Behaviour;

// Small numbers for types, one sequence per Family, handed out on first use.
template <class Family> class TypeNumbers {
public:
    template <class K> static int Of() {
        static const int number = next_++;
        return number;
    }

private:
    static inline std::atomic<int> next_{0};
};

// The number of a kind of listed components.
using ListedKind = TypeNumbers<struct ListedKindFamily>;

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Calls f(K&) on every component listed when the walk began and still listed.
    template <class K, class F> void ForEach(F&& f);
    // The components of kind K listed now, in order.
    template <class K> std::vector<K*> All() const;
    // The first listed component of kind K (for which pred(K&) holds), or nullptr.
    template <class K> K* First() const {
        return FindFirst<K>([](const K&) { return true; });
    }
    template <class K, class P> K* FindFirst(P&& pred) const;
    template <class K> size_t Count() const { return CountOf(KindOf<K>()); }

    // The one registered component of class T, or nullptr when none is
    // registered or it has been destroyed.
    template <class T> T* Single() const;
    // Registers `component` as the one T, in place of any registered before.
    template <class T> void SetSingle(const T& component);

private:
    friend class World;
    friend class Behaviour;
    // The world lists and unlists components around their enable and disable
    // hooks (a component's kind is its type's); both are harmless when repeated.
    void Add(Behaviour& component, int kind);
    void Remove(Behaviour& component, int kind);

    struct List {
        std::vector<Behaviour*> items; // null where a component has left
        size_t holes = 0;
        int walking = 0;
    };
    template <class K> static int KindOf() {
        static_assert(std::is_same_v<typename K::ListedAs, K>,
                      "ask for the kind a class is listed as (its ListedAs)");
        return ListedKind::Of<K>();
    }
    const List* Find(int kind) const;
    List* Find(int kind);
    size_t CountOf(int kind) const;
    static void Compact(List& list);

    std::vector<List> lists_;
    std::vector<RefBase> singles_; // by SingleNumber
};

using SingleNumber = TypeNumbers<struct SingleNumberFamily>;

template <class T> T* ComponentRegistry::Single() const {
    const size_t n = static_cast<size_t>(SingleNumber::Of<T>());
    return n < singles_.size() ? static_cast<T*>(singles_[n].object()) : nullptr;
}

template <class T> void ComponentRegistry::SetSingle(const T& component) {
    const size_t n = static_cast<size_t>(SingleNumber::Of<T>());
    if (n >= singles_.size()) singles_.resize(n + 1);
    singles_[n].assign(&component);
}

template <class K, class F> void ComponentRegistry::ForEach(F&& f) {
    // By index: f may list a component of a new kind, which grows lists_.
    const size_t kind = static_cast<size_t>(KindOf<K>());
    if (kind >= lists_.size()) return;
    ++lists_[kind].walking;
    const size_t n = lists_[kind].items.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = lists_[kind].items[i]) f(*static_cast<K*>(b));
    List& list = lists_[kind];
    if (--list.walking == 0 && list.holes > 0) Compact(list);
}

template <class K> std::vector<K*> ComponentRegistry::All() const {
    std::vector<K*> out;
    if (const List* list = Find(KindOf<K>())) {
        out.reserve(list->items.size() - list->holes);
        for (Behaviour* b : list->items)
            if (b) out.push_back(static_cast<K*>(b));
    }
    return out;
}

template <class K, class P> K* ComponentRegistry::FindFirst(P&& pred) const {
    if (const List* list = Find(KindOf<K>()))
        for (Behaviour* b : list->items)
            if (b && pred(*static_cast<K*>(b))) return static_cast<K*>(b);
    return nullptr;
}
