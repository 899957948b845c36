// Objects and handles. Every scene object and behaviour is an Object with a
// unique int id and a slot in the handle table; a Ref is a (slot, generation)
// pair that reads as none once its object has been destroyed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <type_traits>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique over the whole run; pools and tables key on it.
    int GetInstanceID() const { return id_; }
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
    int id_;
};

// The table behind every Ref: slot -> live object of that generation.
struct HandleTable {
    static Object* Resolve(uint32_t slot, uint32_t generation);
    static size_t LiveCount();
};

// A generation-checked handle; the untyped part shared by every Ref<T>.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o)
        : slot_(o ? o->handleSlot() : 0), generation_(o ? o->handleGeneration() : 0) {}
    Object* object() const {
        return generation_ ? HandleTable::Resolve(slot_, generation_) : nullptr;
    }
    bool alive() const { return object() != nullptr; }
    void reset() { slot_ = generation_ = 0; }
    void assign(const Object* o) { *this = RefBase(o); }

protected:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

[[noreturn]] void DieOnDeadRef();

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(p) {}
    Ref(const T& p) : RefBase(&p) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other) {}

    // The live object, or nullptr once it is destroyed.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const {
        T* p = get();
        if (!p) DieOnDeadRef();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Typed view of the same object, or none when it is not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U> bool operator==(const Ref<U>& o) const {
        Object* a = get();
        Object* b = o.get();
        return a == b;
    }
    bool operator==(const T* p) const { return get() == p; }
};

template <class T> struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const { return std::hash<const void*>()(r.object()); }
};
