/*
 * Fills numbered placeholders in one pass from left to right. The integer overload turns its
 * arguments into text and hands them to the string one.
 */
#include "ui/UiFormat.h"

#include "platform/core/ParseNumber.h"

#include <charconv>

namespace Kestrel::UI {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Tested before placeholders, so "{{0}}" becomes "{0}" without looking up an argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i + 1);
            std::string_view index = close == std::string_view::npos
                                         ? std::string_view()
                                         : format.substr(i + 1, close - i - 1);
            size_t n = 0;
            auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
            // The number must fill the whole space between the braces, so "{0:x}", "{ 0}" and "{}"
            // fail here. Then only the brace is copied, and the scan goes on with the character
            // after it.
            if (!index.empty() && ec == std::errc() && end == index.data() + index.size() &&
                n < args.size()) {
                out += args[n];
                // Continues after the closing brace; the inserted argument is not scanned, so
                // braces inside it stay as they are.
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string FormatComposite(std::string_view format, std::initializer_list<int> args) {
    std::vector<std::string> texts;
    for (int a : args)
        texts.push_back(std::to_string(a));
    return FormatComposite(format, texts);
}

std::string FormatFloat(float value) {
    return FormatNumber(value);
}

} // namespace Kestrel::UI
