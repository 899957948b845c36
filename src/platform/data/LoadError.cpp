/*
 * Formats load failures as text and builds the JSON pointers that say where they happened. Readers
 * extend a pointer with PointerChild as they descend, starting from the empty string for the
 * document itself.
 */
#include "platform/data/LoadError.h"

#include "platform/core/Printable.h"

std::string LoadError::ToString() const {
    // The empty pointer of the document root is shown as / so that the middle part is never blank.
    return EscapeControl(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
}

const char* JsonTypeName(const nlohmann::ordered_json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

std::string PointerChild(const std::string& pointer, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        // Escaping one character at a time keeps the ~ of a fresh ~1 from being escaped again: the
        // key a/b~c under /set gives /set/a~1b~0c.
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return pointer + "/" + escaped;
}

std::string PointerChild(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}
