#include "kit/SaveLoadData.h"

#include "platform/data/Json.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// A list whose elements are all whole numbers; each is brought within range and
// elements beyond the list's length are dropped.
bool ReadLeaf(JsonView leaf, const StoredList& range, std::vector<int>& out) {
    JsonView v = leaf.Find("value");
    if (!v.isArray()) return false;
    std::vector<int> read;
    for (size_t i = 0; i < v.size() && i < range.maxLength(); ++i) {
        JsonView e = v[i];
        if (!e.isInteger()) return false;
        int n = 0;
        if (!e.ToInt(n)) n = e.isNegative() ? range.least() : range.most();
        read.push_back(std::clamp(n, range.least(), range.most()));
    }
    out = std::move(read);
    return true;
}

void WriteLeaf(JsonWriter& w, const StoredList& list) {
    w.BeginArray("value");
    for (int n : list.values())
        w.Add(n);
    w.End();
}

template <class T> void WriteLeaf(JsonWriter& w, const StoredValue<T>& value) {
    w.Write("value", value.Value());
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
        WriteLeaf(w, value);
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
        if (error) *error = parseError.empty() ? "not a JSON object" : parseError;
        return false;
    }
    auto read = [](JsonView record) {
        return [record](const char* name, auto& value) {
            auto parsed = Stored(value);
            if (ReadLeaf(record.Find(name), value, parsed)) Stored(value) = std::move(parsed);
        };
    };
    GameData::Members(Game, read(doc.root().Find("Game")));
    SettingsData::Members(Settings, read(doc.root().Find("Settings")));
    return true;
}
