// Composite formatting for the UI's designer-set formats: "{0}", "{1}", ...
// are replaced by the arguments; "{{" and "}}" stand for single braces; any
// other text, including a placeholder with no argument, is kept as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::UI {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);
std::string FormatComposite(std::string_view format, std::initializer_list<int> args);

// A float as the default number formatting writes it: the shortest text that
// reads back as the same single-precision value ("50", "12.5", "33.333336").
std::string FormatFloat(float value);

} // namespace Kestrel::UI
