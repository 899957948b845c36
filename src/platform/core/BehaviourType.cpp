/*
 * Maps names to behaviour types for lookup; an unknown name gives nullptr.
 */
#include "platform/core/BehaviourType.h"

#include <map>

namespace {
std::map<std::string, BehaviourType*, std::less<>>& Names() {
    // Built on the first call, so types registered during static initialisation find it ready.
    static std::map<std::string, BehaviourType*, std::less<>> names;
    return names;
}
} // namespace

void BehaviourTypes::AddName(BehaviourType& type, std::string_view name) {
    auto& names = ::Names();
    names[std::string(name)] = &type;
    auto colon = name.rfind("::");
    // emplace keeps the first owner of a short name: after a::Foo, adding b::Foo leaves Foo
    // unchanged.
    if (colon != std::string_view::npos) names.emplace(std::string(name.substr(colon + 2)), &type);
}

const BehaviourType* BehaviourTypes::Find(std::string_view name) {
    auto& names = ::Names();
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

std::vector<std::string> BehaviourTypes::Names() {
    std::vector<std::string> out;
    for (const auto& [name, type] : ::Names())
        out.push_back(name);
    return out;
}
