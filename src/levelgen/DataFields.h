// Reading the generator's data files field by field: each read checks the
// field's type and range and, on the first failure, keeps the file, the JSON
// pointer and what was expected there, so a broken file is refused whole.
#pragma once

#include "platform/data/LoadError.h"

#include <initializer_list>
#include <string>
#include <vector>

class DataFields {
public:
    using Json = nlohmann::ordered_json;

    explicit DataFields(std::string file) { error_.file = std::move(file); }

    // Parses the whole text; false with the error set when it is no JSON object.
    bool Parse(std::string_view text, Json& out);
    // False when `object` is not an object or has a member not in `known`.
    bool Object(const Json& object, const std::string& pointer,
                std::initializer_list<const char*> known);
    // The member `key` of `object` (checked by Object first); false when missing.
    bool Member(const Json& object, const std::string& pointer, const char* key, const Json*& out);
    // A number or whole number in [least, most].
    bool Number(const Json& value, const std::string& pointer, double least, double most,
                double& out);
    bool Int(const Json& value, const std::string& pointer, int least, int most, int& out);
    // An array of `size` elements (any size when `size` is 0).
    bool Array(const Json& value, const std::string& pointer, size_t size = 0);
    // [least, most] of numbers in [low, high] with least <= most.
    bool Range(const Json& value, const std::string& pointer, double low, double high,
               double& least, double& most);
    bool String(const Json& value, const std::string& pointer, std::string& out);

    bool Fail(const std::string& pointer, const std::string& message);
    const LoadError& error() const { return error_; }

private:
    LoadError error_;
};
