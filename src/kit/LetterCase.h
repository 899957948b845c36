// Capitals of lower-case letters, from a table of the game's own so that the
// process locale plays no part: ASCII, Latin-1 Supplement, Latin Extended-A
// and -B, IPA, Greek, Cyrillic, Armenian, Latin Extended Additional and Greek
// Extended.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The capital of a lower-case letter; any other code point comes back as it is.
char32_t UpperCaseLetter(char32_t c);
// Appends the UTF-8 character at the start of `text` (not empty) to `out`, a
// lower-case letter as its capital, and returns how many bytes it took; a byte
// that starts no well-formed character is copied as it is and counts as one.
size_t AppendUpperCaseCharacter(std::string_view text, std::string& out);
