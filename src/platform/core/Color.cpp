/*
 * Turns hex colour text into float channels, two digits at a time, giving up at the first bad
 * digit.
 */
#include "platform/core/Color.h"

namespace {

// Value of one hex digit, or -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color Color::FromHex(std::string_view hex, bool* ok) {
    if (ok) *ok = false;
    // Length is tested first, so empty text is never indexed.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return Color();
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Seven characters give three passes, leaving alpha at 1; nine give four.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = hexDigit(hex[1 + i * 2]);
        int lo = hexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return Color();
        // "80" becomes 128 / 255, about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (ok) *ok = true;
    return {channels[0], channels[1], channels[2], channels[3]};
}
