/*
 * Tracks live objects in a table of reusable slots, so that a handle can tell whether its object
 * still exists. Construction takes the last freed slot or appends one. Destruction clears the slot
 * and raises its generation, which makes Resolve return null for older handles.
 */
#include "platform/core/Object.h"

#include "platform/core/Log.h"

#include <vector>

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used: a zero Ref is none
    std::vector<uint32_t> free;
    size_t live = 0;
    int nextId = 1;
};

Table& T() {
    static Table table;
    return table;
}

} // namespace

Object::Object() {
    Table& t = T();
    if (t.free.empty()) {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    // Taken only after the push_back, which may move the slots in memory.
    Slot& s = t.slots[slot_];
    s.object = this;
    generation_ = s.generation;
    id_ = t.nextId++;
    ++t.live;
}

Object::~Object() {
    Table& t = T();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    // Generation 0 is reserved for none, so skip it when the counter wraps.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
    --t.live;
}

Object* HandleTable::Resolve(uint32_t slot, uint32_t generation) {
    Table& t = T();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    // Once a slot at generation 1 is freed and reused, a handle still holding 1 gets nullptr, not
    // the new occupant.
    return s.generation == generation ? s.object : nullptr;
}

size_t HandleTable::LiveCount() {
    return T().live;
}

void DieOnDeadRef() {
    Log::Error("a destroyed object was used through a reference");
    std::abort();
}
