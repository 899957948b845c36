/*
 * Converts between text and floating-point numbers through the C library. Reading filters the text
 * first, then lets strtof or strtod parse a terminated copy and accepts the result only if the
 * whole copy was used. Writing finds the shortest digits that read back, lays them out both
 * plainly and with an exponent, and returns the shorter text.
 */
#include "platform/core/ParseNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// strtod accepts more than from_chars: leading spaces, a '+' and hexadecimal
// numbers, which are turned away before it reads the rest.
bool LooksDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    // After one minus is removed a second sign is refused, so "--5" and "-+5" fail here.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const char first = text.front();
    const bool digitOrPoint = (first >= '0' && first <= '9') || first == '.';
    // Lets "inf" and "nan" through by first letter only; a word such as "nothing" fails later,
    // when the read stops before its end.
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!digitOrPoint && !word) return false;
    return !(text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'));
}

template <class T, class Read> bool Parse(std::string_view text, T& out, Read read) {
    if (!LooksDecimal(text)) return false;
    const std::string copy(text); // strtod needs the terminating zero
    char* end = nullptr;
    // A successful read leaves errno alone, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    const T value = read(copy.c_str(), &end);
    // For "12abc" the read stops after "12", short of the end, and `out` stays untouched.
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

} // namespace

bool ParseNumber(std::string_view text, float& out) {
    return Parse(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

bool ParseNumber(std::string_view text, double& out) {
    return Parse(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::string FormatNumber(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back as the same float; nine always do.
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    // buffer: [-]d[.ddd]e(+|-)xx
    std::string_view text(buffer);
    // The sign is kept apart, so the layouts below handle bare digits; it also preserves the minus
    // of -0.
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);

    // 12.5 arrives as digits "125" with exponent 1 and becomes "12.5"; 0.05 is "5" with exponent
    // -2, so one zero goes after the point.
    std::string plain;
    if (exponent < 0)
        plain = "0." + std::string(-exponent - 1, '0') + digits;
    else if (count <= exponent + 1) { // a whole number: its exact digits, as to_chars writes them
        // Padding the short digits with zeros would be wrong here: 1073741824 reads back from just
        // 10737418 and exponent 9, yet is written in full.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        plain = whole;
    } else
        plain = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    // A tie goes to the plain form: 10000 stays as it is, while 100000 becomes "1e+05".
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}
