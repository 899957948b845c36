// The root of the save tree and its JSON form, the data document:
// {"Game":{"Level":{"value":1},...},"Settings":{"SoundEnabled":{"value":true},...}}
#pragma once

#include "kit/GameData.h"
#include "kit/SettingsData.h"

#include <string>
#include <vector>

struct SaveLoadData {
    GameData Game;
    SettingsData Settings;

    // The compact document: no spaces, members in field order.
    std::string ToJson() const;
    // Reads a document into this fresh tree without saves or events. Members
    // that are absent or of the wrong type keep their values, unknown members
    // are ignored. Returns false (tree untouched, `error` set) when the text is
    // not a JSON object.
    bool ReadJson(const std::string& text, std::string* error);

private:
    // The stored value itself, set without a save or an event while reading.
    template <class T> static T& Stored(StoredValue<T>& v) { return v.value_; }
    static std::vector<int>& Stored(StoredList& list) { return list.values_; }
};
