/*
 * Keeps one list per kind and lets a listed component hold its own slot, so Add and Remove need no
 * search. Remove leaves a null hole, so the other slots stay steady under a ForEach walk. Compact
 * closes the holes and renumbers what is left.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Behaviour.h"

const ComponentRegistry::List* ComponentRegistry::Find(int kind) const {
    return kind >= 0 && static_cast<size_t>(kind) < lists_.size() ? &lists_[size_t(kind)] : nullptr;
}

ComponentRegistry::List* ComponentRegistry::Find(int kind) {
    return kind >= 0 && static_cast<size_t>(kind) < lists_.size() ? &lists_[size_t(kind)] : nullptr;
}

size_t ComponentRegistry::CountOf(int kind) const {
    const List* list = Find(kind);
    return list ? list->items.size() - list->holes : 0;
}

void ComponentRegistry::Add(Behaviour& component, int kind) {
    // A slot of 0 or more means already listed; with one slot field, a component can be in one
    // list at a time.
    if (kind < 0 || component.listedSlot_ >= 0) return;
    if (static_cast<size_t>(kind) >= lists_.size()) lists_.resize(size_t(kind) + 1);
    List& list = lists_[size_t(kind)];
    component.listedSlot_ = static_cast<int>(list.items.size());
    list.items.push_back(&component);
}

void ComponentRegistry::Remove(Behaviour& component, int kind) {
    List* list = Find(kind);
    if (!list || component.listedSlot_ < 0) return;
    list->items[size_t(component.listedSlot_)] = nullptr;
    component.listedSlot_ = -1;
    ++list->holes;
    // Outside a walk the holes are closed once they are half the list, so
    // each removal costs a constant share of a compaction.
    if (list->walking == 0 && list->holes * 2 >= list->items.size()) Compact(*list);
}

void ComponentRegistry::Compact(List& list) {
    // out never passes the read position, so packing in place loses nothing: [A, null, C] becomes
    // [A, C] and C's slot goes from 2 to 1.
    size_t out = 0;
    for (Behaviour* b : list.items)
        if (b) {
            b->listedSlot_ = static_cast<int>(out);
            list.items[out++] = b;
        }
    list.items.resize(out);
    list.holes = 0;
}
