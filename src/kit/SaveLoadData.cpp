#include "kit/SaveLoadData.h"

#include <nlohmann/json.hpp>

#include <climits>

using nlohmann::ordered_json;

namespace {

// The value of {"value": v} when v has the type of T, else false.
bool ReadLeaf(const ordered_json& leaf, int& out) {
    if (!leaf.is_object()) return false;
    auto it = leaf.find("value");
    if (it == leaf.end() || !it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        if (u > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    auto s = it->get<int64_t>();
    if (s < INT_MIN || s > INT_MAX) return false;
    out = static_cast<int>(s);
    return true;
}

bool ReadLeaf(const ordered_json& leaf, bool& out) {
    if (!leaf.is_object()) return false;
    auto it = leaf.find("value");
    if (it == leaf.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

const ordered_json* Member(const ordered_json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

std::string SaveLoadData::ToJson() const {
    ordered_json doc = ordered_json::object();
    auto write = [](ordered_json& record) {
        record = ordered_json::object();
        return [&record](const char* name, const auto& value) {
            record[name] = ordered_json::object({{"value", value.value_}});
        };
    };
    GameData::Members(Game, write(doc["Game"]));
    SettingsData::Members(Settings, write(doc["Settings"]));
    return doc.dump();
}

bool SaveLoadData::ReadJson(const std::string& text, std::string* error) {
    ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = doc.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    auto read = [](const ordered_json* record) {
        return [record](const char* name, auto& value) {
            const ordered_json* leaf = record ? Member(*record, name) : nullptr;
            auto parsed = value.value_;
            if (leaf && ReadLeaf(*leaf, parsed)) value.value_ = parsed;
        };
    };
    GameData::Members(Game, read(Member(doc, "Game")));
    SettingsData::Members(Settings, read(Member(doc, "Settings")));
    return true;
}
