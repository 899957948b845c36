/*
 * Copies field values from one object to another in two passes: the source's fields are gathered
 * as typed pointers, then the target's fields are visited and filled from the gathered list.
 * CopyField handles one pair by its kind and calls itself for list elements and, through the
 * visitors, for struct members, so references nested at any depth are remapped too.
 */
#include "platform/core/FieldCopy.h"

#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace {

// Keeps views, not values: each entry points into the visited object, which must stay in place
// until copying ends.
class Collector : public FieldVisitor {
public:
    std::vector<FieldRef> fields;
    void Visit(const char*, const FieldRef& f) override { fields.push_back(f); }
};

// Visits the target and copies from the collected source fields in order: both
// sides are the same class, so their field lists line up.
class Copier : public FieldVisitor {
public:
    Copier(const std::vector<FieldRef>& from, const ObjectRemap& remap)
        : from_(from), remap_(remap) {}
    void Visit(const char*, const FieldRef& to) override {
        // Pairing is by position, not by name; target fields past the end of the source list keep
        // their values.
        if (next_ < from_.size()) CopyField(from_[next_++], to, remap_);
    }

private:
    // Held by reference, so the list and the map must outlive the copier.
    const std::vector<FieldRef>& from_;
    const ObjectRemap& remap_;
    size_t next_ = 0;
};

template <class T> void Assign(const FieldRef& from, const FieldRef& to) {
    *static_cast<T*>(to.ptr) = *static_cast<const T*>(from.ptr);
}

} // namespace

void CopyField(const FieldRef& from, const FieldRef& to, const ObjectRemap& remap) {
    using K = FieldRef::Kind;
    // The casts below rely on both sides having the same kind; a mismatch leaves the target as it
    // was.
    if (from.kind != to.kind) return;
    switch (from.kind) {
    case K::Bool:
        return Assign<bool>(from, to);
    case K::Int:
    case K::Enum:
        return Assign<int>(from, to);
    case K::Float:
        return Assign<float>(from, to);
    case K::Double:
        return Assign<double>(from, to);
    case K::String:
        return Assign<std::string>(from, to);
    case K::Vector2:
        return Assign<Vector2>(from, to);
    case K::Vector3:
        return Assign<Vector3>(from, to);
    case K::Quaternion:
        return Assign<Quaternion>(from, to);
    case K::Color:
        return Assign<Color>(from, to);
    case K::Ref: {
        Object* target = static_cast<const RefBase*>(from.ptr)->object();
        // Only objects in the map are redirected: with {A -> A2}, a field holding A gets A2, while
        // one holding B still gets B.
        if (auto it = remap.find(target); it != remap.end()) target = it->second;
        static_cast<RefBase*>(to.ptr)->assign(target);
        return;
    }
    case K::List: {
        size_t n = from.list->size(from.ptr);
        // Must come before the loop, since resizing can move the storage that element views point
        // into.
        to.list->resize(to.ptr, n);
        for (size_t i = 0; i < n; ++i)
            CopyField(from.list->element(from.ptr, i), to.list->element(to.ptr, i), remap);
        return;
    }
    case K::Struct: {
        Collector c;
        from.visitStruct(from.ptr, c);
        Copier copier(c.fields, remap);
        to.visitStruct(to.ptr, copier);
        return;
    }
    }
}

void CopyFields(Behaviour& from, Behaviour& to, const ObjectRemap& remap) {
    Collector c;
    from.fields(c);
    Copier copier(c.fields, remap);
    to.fields(copier);
}
