/*
 * Looks up enum names and values, and supplies the wording for field kinds and type names. The
 * enum searches run through the listed pairs in order, so the first match wins when a name or
 * value is repeated.
 */
#include "platform/core/Fields.h"

#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeindex>

// The result points into `values`, so it lasts as long as this EnumInfo does.
const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

// `value` is written only on a match; an unknown name leaves the caller's number alone.
bool EnumInfo::ValueOf(std::string_view name, int& value) const {
    for (const auto& [n, v] : values)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

const char* FieldRef::KindName() const {
    switch (kind) {
    case Kind::Bool:
        return "a boolean";
    case Kind::Int:
        return "a whole number";
    case Kind::Float:
    case Kind::Double:
        return "a number";
    case Kind::String:
        return "a string";
    case Kind::Vector2:
        return "an array of 2 numbers";
    case Kind::Vector3:
        return "an array of 3 numbers";
    case Kind::Quaternion:
        return "an array of 3 Euler angles in degrees";
    case Kind::Color:
        return "an array of 3 or 4 numbers in 0..1 or a \"#RRGGBB[AA]\" string";
    case Kind::Enum:
        return "the name of a value";
    case Kind::Ref:
        return "a reference {\"ref\": id} or a template path";
    case Kind::List:
        return "an array";
    case Kind::Struct:
        return "an object";
    }
    return "";
}

const char* DemangledName(const std::type_info& type) {
    // Each type is demangled once. Map nodes do not move on insertion, so pointers returned
    // earlier stay valid.
    static std::map<std::type_index, std::string> names;
    auto it = names.find(type);
    if (it == names.end()) {
        int status = 0;
        // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
        // fails, the raw type name is stored instead.
        std::unique_ptr<char, void (*)(void*)> d(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
        it = names.emplace(type, status == 0 && d ? d.get() : type.name()).first;
    }
    return it->second.c_str();
}
