/*
 * Builds a printable copy of a text one byte at a time; both public functions share one escaping
 * rule and differ only in how they treat quotes and backslashes.
 */
#include "platform/core/Printable.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, char c, bool quotes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (quotes && (c == '"' || c == '\\')) {
        out += '\\';
        out += c;
    } else if (u < 0x20 || u == 0x7f) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", u);
        out += hex;
    } else {
        out += c;
    }
}

} // namespace

std::string EscapeControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendEscaped(out, c, false);
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text)
        AppendEscaped(out, c, true);
    return out + "\"";
}
