// Floating-point numbers read from and written as text the way std::from_chars
// and std::to_chars do, on every standard library: the browser build's libc++
// has neither for floating-point types.
#pragma once

#include <string>
#include <string_view>

// Reads the whole of `text` as a decimal number: an optional '-', digits with
// an optional fraction and exponent, or "inf" / "nan"; no spaces, no '+', no
// hexadecimal. Returns false, leaving `out` as it was, when `text` is anything
// else or its value does not fit the type.
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);

// The shortest text that reads back as `value`, plain ("12.5", "100") or with
// an exponent ("1e+10"), whichever is shorter: what std::to_chars writes.
std::string FormatNumber(float value);
