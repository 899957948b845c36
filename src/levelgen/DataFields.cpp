/*
 * Checks parsed JSON one value at a time and turns a mismatch into a message tied to a JSON
 * pointer. Each reader returns true on success and otherwise goes through Fail, so callers can
 * chain reads with && and the first failure is the one that stays in the error. A second Fail
 * would overwrite it, which is why reading has to stop at the first false.
 */
#include "levelgen/DataFields.h"

#include "platform/data/JsonText.h"

#include <cstdio>

namespace {

// Numbers are quoted by value and other kinds by type name, so 7.5 given for a whole number ends
// in "got 7.5".
std::string Found(const nlohmann::ordered_json& value) {
    return value.is_number() ? value.dump() : std::string(JsonTypeName(value));
}

} // namespace

bool DataFields::Fail(const std::string& pointer, const std::string& message) {
    error_.pointer = pointer;
    error_.message = message;
    return false;
}

// An empty pointer stands for the whole document, used here because no field has been reached yet.
bool DataFields::Parse(std::string_view text, Json& out) {
    std::string why;
    if (!ParseJsonText(text, out, why)) return Fail("", why);
    if (!out.is_object()) return Fail("", std::string("expected an object, got ") + Found(out));
    return true;
}

bool DataFields::Object(const Json& object, const std::string& pointer,
                        std::initializer_list<const char*> known) {
    if (!object.is_object())
        return Fail(pointer, std::string("expected an object, got ") + Found(object));
    // Only surplus members are caught here, each reported at its own pointer. A missing one shows
    // up later, when Member looks for it.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool listed = false;
        for (const char* k : known)
            listed = listed || it.key() == k;
        if (!listed) return Fail(PointerChild(pointer, it.key()), "unknown field");
    }
    return true;
}

bool DataFields::Member(const Json& object, const std::string& pointer, const char* key,
                        const Json*& out) {
    auto it = object.find(key);
    if (it == object.end()) return Fail(pointer, std::string("missing \"") + key + "\"");
    // Points into `object` without copying, so it is valid only while that document lives
    // unchanged.
    out = &*it;
    return true;
}

bool DataFields::Number(const Json& value, const std::string& pointer, double least, double most,
                        double& out) {
    // The conversion writes to `out` before the range is tested, so after a false return `out` may
    // hold a refused number.
    if (JsonToDouble(value, out) && out >= least && out <= most) return true;
    char range[80];
    std::snprintf(range, sizeof range, "expected a number from %g to %g, got ", least, most);
    return Fail(pointer, range + Found(value));
}

bool DataFields::Int(const Json& value, const std::string& pointer, int least, int most, int& out) {
    if (JsonToInt(value, out) && out >= least && out <= most) return true;
    char range[80];
    std::snprintf(range, sizeof range, "expected a whole number from %d to %d, got ", least, most);
    return Fail(pointer, range + Found(value));
}

bool DataFields::Array(const Json& value, const std::string& pointer, size_t size) {
    // Size 0 accepts any length but still refuses [], so callers may rely on a first and last
    // element.
    if (value.is_array() && (size == 0 || value.size() == size) && !value.empty()) return true;
    if (size) return Fail(pointer, "expected an array of " + std::to_string(size) + " values");
    return Fail(pointer, "expected a non-empty array");
}

bool DataFields::Range(const Json& value, const std::string& pointer, double low, double high,
                       double& least, double& most) {
    // Array has to pass first, because indexing a const array past its end is undefined. A pair
    // such as [0.6, 0.4] passes both Number checks and fails on the order below.
    if (!Array(value, pointer, 2) ||
        !Number(value[0], PointerChild(pointer, 0), low, high, least) ||
        !Number(value[1], PointerChild(pointer, 1), low, high, most))
        return false;
    if (least > most) return Fail(pointer, "expected [least, most] with least <= most");
    return true;
}

bool DataFields::String(const Json& value, const std::string& pointer, std::string& out) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        return Fail(pointer, std::string("expected a non-empty string, got ") + Found(value));
    out = value.get<std::string>();
    return true;
}
