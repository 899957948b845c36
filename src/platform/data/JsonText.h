// JSON text as the engine's loaders read it, on top of the JSON library: the
// nesting depth is capped, numbers beyond range are refused, and the
// library's exceptions become one-line errors. Numbers are converted only
// after a range check.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// Deeper than any file of the game: scenes nest objects a few levels, and each
// level of objects is two levels of JSON.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`; on failure returns false with `error` saying where
// (line and column) and what is wrong, control characters escaped.
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                   int maxDepth = kMaxJsonDepth);

// Range-checked conversions; false (and `out` untouched) when the value is not
// a number, not whole (for ints), or beyond the target's range.
bool JsonToInt(const nlohmann::ordered_json& value, int& out);
bool JsonToFloat(const nlohmann::ordered_json& value, float& out);
bool JsonToDouble(const nlohmann::ordered_json& value, double& out);
