/*
 * Turns the save tree into JSON and back. Both directions walk the same Members lists, so the
 * names written are the names looked up. Reading goes straight to value_ rather than through
 * SetValue, which would request saves and raise events.
 */
#include "kit/SaveLoadData.h"

#include "platform/data/Json.h"

namespace {

// The value of {"value": v} when v has the type of T, else false. A whole
// number beyond the value's range is read as the nearest one within it.
bool ReadLeaf(JsonView leaf, const StoredValue<int>& range, int& out) {
    JsonView v = leaf.Find("value");
    if (!v.isInteger()) return false;
    int n = 0;
    // With a range of 0 to 100, 250 fits an int and is clamped to 100; 3000000000 does not fit, so
    // its sign picks the bound, again 100.
    if (v.ToInt(n)) {
        out = std::clamp(n, range.least(), range.most());
        return true;
    }
    out = v.isNegative() ? range.least() : range.most();
    return true;
}

bool ReadLeaf(JsonView leaf, const StoredValue<bool>&, bool& out) {
    JsonView v = leaf.Find("value");
    if (!v.isBool()) return false;
    out = v.Bool();
    return true;
}

} // namespace

std::string SaveLoadData::ToJson() const {
    JsonWriter w;
    auto write = [&w](const char* name, const auto& value) {
        w.BeginObject(name);
        w.Write("value", value.value_);
        w.End();
    };
    w.BeginObject("Game");
    GameData::Members(Game, write);
    w.End();
    w.BeginObject("Settings");
    SettingsData::Members(Settings, write);
    w.End();
    return w.Text();
}

bool SaveLoadData::ReadJson(const std::string& text, std::string* error) {
    JsonDocument doc;
    std::string parseError;
    if (!doc.Parse(text, parseError) || !doc.root().isObject()) {
        // An empty parse error here means the text parsed but its root is not an object.
        if (error) *error = parseError.empty() ? "not a JSON object" : parseError;
        return false;
    }
    auto read = [](JsonView record) {
        return [record](const char* name, auto& value) {
            auto parsed = value.value_;
            // Assigned only after a successful read, so a missing or mistyped member leaves the
            // default in place.
            if (ReadLeaf(record.Find(name), value, parsed)) value.value_ = parsed;
        };
    };
    GameData::Members(Game, read(doc.root().Find("Game")));
    SettingsData::Members(Settings, read(doc.root().Find("Settings")));
    return true;
}
