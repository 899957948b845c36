// Designer-set fields. Each behaviour lists its fields once, in
// `fields(FieldVisitor&)`; the same list serves loading from files, cloning and
// validation. A FieldRef is a typed view of one member.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class FieldVisitor;
class SceneObject;
class Behaviour;

// Names of an enumeration's values, for files that write enums by name.
struct EnumInfo {
    // VOLLEY_ENUM fills this with the enum's name exactly as it was passed to the macro.
    const char* typeName;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    bool ValueOf(std::string_view name, int& value) const;
};

// Specialise with VOLLEY_ENUM to make an enum usable as a field.
template <class E> struct EnumInfoOf;

// The arguments after E initialise `values`, for example VOLLEY_ENUM(Side, {{"Left", 0}, {"Right",
// 1}}). Use it at global scope, where EnumInfoOf lives, and before the enum is first used as a
// field.
#define VOLLEY_ENUM(E, ...)                                                                        \
    template <> struct EnumInfoOf<E> {                                                             \
        static const EnumInfo& Get() {                                                             \
            static const EnumInfo info{#E, __VA_ARGS__};                                           \
            return info;                                                                           \
        }                                                                                          \
    }

struct FieldRef;

// Operations on a std::vector<X> field without knowing X.
struct ListOps {
    size_t (*size)(void* list);
    void (*resize)(void* list, size_t n);
    // The view points into the vector's storage, so fetch it after any resize, not before.
    FieldRef (*element)(void* list, size_t i);
};

// `kind` decides what `ptr` may be cast to and which of the optional members are filled in; the
// rest keep their null or false defaults. The view does not own the member it points to.
struct FieldRef {
    enum class Kind {
        Bool,
        Int,
        Float,
        Double,
        String,
        Vector2,
        Vector3,
        Quaternion,
        Color,
        Enum,
        Ref,
        List,
        Struct
    };
    // Not explicit, so that MakeFieldRef can return a plain {kind, pointer} pair.
    FieldRef(Kind k, void* p) : kind(k), ptr(p) {}
    Kind kind;
    // Address of the member itself; for Ref it is the address of its RefBase part.
    void* ptr;
    const EnumInfo* enumInfo = nullptr;                  // Enum
    bool (*accepts)(Object*) = nullptr;                  // Ref: can this object be the target?
    bool refToObject = false;                            // Ref: a scene object, not a behaviour
    const char* refTypeName = nullptr;                   // Ref: for messages
    const ListOps* list = nullptr;                       // List
    void (*visitStruct)(void*, FieldVisitor&) = nullptr; // Struct

    const char* KindName() const;
};

// Declared early because FieldVisitor and ListOpsOf call it ahead of its definition.
template <class T> FieldRef MakeFieldRef(T& member);

// Get is defined at the end of the header, once DemangledName has been declared.
template <class T> struct RefTargetName { static const char* Get(); };

// A `fields` function calls the visitor with a name and a member. The template operator turns the
// member into a FieldRef and passes it to the virtual Visit, so a visitor overrides one ordinary
// function whatever the member types are.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, const FieldRef& field) = 0;
    template <class T> void operator()(const char* name, T& member) {
        Visit(name, MakeFieldRef(member));
    }
};

namespace field_detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// Detects a nested struct by whether `fields(visitor)` can be called on it; no base class is
// needed.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.fields(v);
};

// One static table per vector type, so the pointer kept in FieldRef::list stays valid after the
// call. The lambdas capture nothing and so convert to plain function pointers. std::vector<bool>
// does not compile here, because its operator[] yields a proxy instead of a bool&.
template <class V> const ListOps& ListOpsOf() {
    using E = typename V::value_type;
    static const ListOps ops{
        [](void* l) { return static_cast<V*>(l)->size(); },
        [](void* l, size_t n) { static_cast<V*>(l)->resize(n); },
        [](void* l, size_t i) { return MakeFieldRef<E>((*static_cast<V*>(l))[i]); },
    };
    return ops;
}

} // namespace field_detail

// Chooses the kind at compile time from the member's exact type. A std::vector<Vector3> becomes a
// List whose elements become Vector3 views; a new field type needs a branch here and a case in
// CopyField.
template <class T> FieldRef MakeFieldRef(T& m) {
    using K = FieldRef::Kind;
    if constexpr (std::is_same_v<T, bool>)
        return {K::Bool, &m};
    else if constexpr (std::is_same_v<T, int>)
        return {K::Int, &m};
    else if constexpr (std::is_same_v<T, float>)
        return {K::Float, &m};
    else if constexpr (std::is_same_v<T, double>)
        return {K::Double, &m};
    else if constexpr (std::is_same_v<T, std::string>)
        return {K::String, &m};
    else if constexpr (std::is_same_v<T, Vector2>)
        return {K::Vector2, &m};
    else if constexpr (std::is_same_v<T, Vector3>)
        return {K::Vector3, &m};
    else if constexpr (std::is_same_v<T, Quaternion>)
        return {K::Quaternion, &m};
    else if constexpr (std::is_same_v<T, Color>)
        return {K::Color, &m};
    else if constexpr (std::is_enum_v<T>) {
        // CopyField copies enums through an int pointer, so a smaller enum would have its
        // neighbours read and overwritten.
        static_assert(sizeof(T) == sizeof(int), "enum fields are int-sized");
        FieldRef f{K::Enum, &m};
        f.enumInfo = &EnumInfoOf<T>::Get();
        return f;
    } else if constexpr (field_detail::IsRef<T>::value) {
        using Target = typename field_detail::IsRef<T>::Target;
        // Converted to RefBase* while the type is still known: CopyField casts the void* straight
        // back to RefBase*, which is valid only for this address.
        FieldRef f{K::Ref, static_cast<RefBase*>(&m)};
        // dynamic_cast of null is null, so a null object is not accepted.
        f.accepts = [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; };
        f.refToObject = std::is_same_v<Target, SceneObject>;
        f.refTypeName = RefTargetName<Target>::Get();
        return f;
    } else if constexpr (field_detail::IsVector<T>::value) {
        FieldRef f{K::List, &m};
        f.list = &field_detail::ListOpsOf<T>();
        return f;
    } else if constexpr (field_detail::HasFields<T>) {
        FieldRef f{K::Struct, &m};
        // Puts back the type that the void* lost, so a struct's members can be visited without
        // knowing T.
        f.visitStruct = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->fields(v); };
        return f;
    } else {
        // The condition depends on T, so it fails only when an unsupported type reaches this
        // branch, not whenever the header is included.
        static_assert(sizeof(T) == 0, "this member type cannot be a designer-set field");
    }
}

const char* DemangledName(const std::type_info& type);

// typeid needs a complete class, so the target of a Ref field must be defined, not just declared.
template <class T> const char* RefTargetName<T>::Get() {
    return DemangledName(typeid(T));
}
