// Outside text (file names, words of a script, keys of a data file) made safe
// to print on one line: nothing in it can move the cursor, clear the terminal
// or start a new line.
#pragma once

#include <string>
#include <string_view>

// Control characters (below 0x20, and 0x7f) as \xNN; everything else as it is.
std::string EscapeControl(std::string_view text);
// `text` in double quotes, with control characters, quotes and backslashes escaped.
std::string Quoted(std::string_view text);
