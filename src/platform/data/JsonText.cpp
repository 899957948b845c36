/*
 * Turns text into a JSON document, reporting the library's exceptions as messages, and converts
 * JSON numbers to C++ types. ParseJsonText scans the brackets first and parses only text that
 * stays within the depth limit. The conversions write their output only on success, and the one to
 * float goes through the one to double.
 */
#include "platform/data/JsonText.h"

#include "platform/core/Printable.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// The offset of the bracket that opens one level too many, or npos. Brackets
// inside strings do not count; text that is not JSON is left to the parser.
size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth is raised before the test: with maxDepth 2, the text [[[ returns offset 2,
            // the third bracket.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the depth below zero, or the same number of
            // extra levels would pass unnoticed later.
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception.x.n] " tag.
std::string Untagged(const char* what) {
    std::string_view m(what);
    if (!m.empty() && m.front() == '[') {
        size_t close = m.find("] ");
        if (close != std::string_view::npos) m.remove_prefix(close + 2);
    }
    return EscapeControl(m);
}

} // namespace

bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                   int maxDepth) {
    // Has to come before the parse, so that code recursing over the document has a bounded depth.
    if (size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels at " +
                LineAndColumn(text, at);
        return false;
    }
    try {
        out = nlohmann::ordered_json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The handlers for parse_error and out_of_range must stay above the one for exception,
        // their common base, which would otherwise catch both.
        error = "not valid JSON: " + Untagged(e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // The library names the number ("number overflow parsing '1e400'"): find where it is.
        std::string message = Untagged(e.what());
        std::string where;
        // The number is taken from between the single quotes and looked up in the text, where its
        // first occurrence gives the position. Without quotes or a match, the message simply has
        // no position.
        if (size_t q = message.find('\''); q != std::string::npos) {
            size_t end = message.find('\'', q + 1);
            std::string number =
                message.substr(q + 1, end == std::string::npos ? end : end - q - 1);
            if (size_t at = text.find(number); !number.empty() && at != std::string_view::npos)
                where = " at " + LineAndColumn(text, at);
        }
        error = "a number beyond the range of a double" + where + " (" + message + ")";
    } catch (const nlohmann::json::exception& e) {
        error = "not valid JSON: " + Untagged(e.what());
    }
    return false;
}

bool JsonToInt(const nlohmann::ordered_json& v, int& out) {
    // Unsigned values come first because is_number_integer is true for them too. Read as long
    // long, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto n = v.get<long long>();
        if (n < INT_MIN || n > INT_MAX) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        // 3.0 is a whole number; the range is checked before the conversion.
        double d = v.get<double>();
        // 2.5 fails the floor test and 3e9 the range test. Converting a double outside the range
        // of int is undefined behaviour, so these tests cannot move below the cast.
        if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool JsonToDouble(const nlohmann::ordered_json& v, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool JsonToFloat(const nlohmann::ordered_json& v, float& out) {
    double d = 0;
    // The comparison is made in double, before narrowing: 1e39 is refused, while 0.1 is accepted
    // and rounded to a float.
    if (!JsonToDouble(v, d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}
