// A failure while reading a data file: which file, where in it (a JSON
// pointer) and what was expected there.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

struct LoadError {
    std::string file;
    std::string pointer;
    std::string message;
    // One line: control characters of the file's name, keys and values are escaped.
    std::string ToString() const;
};

// "a string", "an array", ... for messages.
const char* JsonTypeName(const nlohmann::ordered_json& value);
// `pointer` with one more step, escaped as JSON pointers require.
std::string PointerChild(const std::string& pointer, const std::string& key);
std::string PointerChild(const std::string& pointer, size_t index);
