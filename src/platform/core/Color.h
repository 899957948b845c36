// Linear RGBA colour with float channels, normally in [0, 1].
#pragma once

#include "platform/core/Mathf.h"

#include <string_view>

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}

    // This colour with alpha replaced.
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // (1, 1, 1, 1).
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // (0, 0, 0, 1).
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // (1, 0, 0, 1).
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    // (0, 1, 0, 1).
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    // (0, 0, 1, 1).
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // (1, 1, 0, 1).
    static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    // (0, 1, 1, 1).
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    // (1, 0, 1, 1).
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    // (0.5, 0.5, 0.5, 1).
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // Same as gray().
    static constexpr Color grey() { return gray(); }
    // (0, 0, 0, 0): fully transparent.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // a..b at t per channel, with t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // a..b at t per channel, extrapolating outside [0, 1].
    static Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    // Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. On anything else
    // returns opaque black and sets *ok to false; *ok is true on success.
    static Color FromHex(std::string_view hex, bool* ok = nullptr);
};

inline Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel-wise product (tinting).
inline Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
inline Color operator*(float s, Color c) {
    return c * s;
}
inline Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Exact channel comparison.
inline bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(Color x, Color y) {
    return !(x == y);
}
