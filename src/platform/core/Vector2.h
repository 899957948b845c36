// 2D vector of floats for screen positions, UI and flat maths.
#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/PortableMath.h"

#include <stdexcept>

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

    // Component by index: 0 x, 1 y; any other index throws std::out_of_range.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index");
    }
    // Component by index: 0 x, 1 y; any other index throws std::out_of_range.
    float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index");
    }

    // Length.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Squared length (cheaper, for comparisons).
    float sqrMagnitude() const { return x * x + y * y; }
    // Same direction with length 1; vectors shorter than 1e-5 give zero.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    // Makes this vector normalized().
    void Normalize() { *this = normalized(); }

    // (0, 0).
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    // (1, 1).
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    // (0, 1).
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    // (0, -1).
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    // (-1, 0).
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    // (1, 0).
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Dot product.
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Distance between two points.
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    // a..b at t, with t clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // a..b at t, extrapolating outside [0, 1].
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // current moved toward target by at most maxDistanceDelta, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 to(target.x - current.x, target.y - current.y);
        float sqr = to.sqrMagnitude();
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float s = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + to.x * s, current.y + to.y * s};
    }
    // v shortened to maxLength if it is longer.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        float s = maxLength / std::sqrt(sqr);
        return {v.x * s, v.y * s};
    }
    // Unsigned angle between the directions in degrees, in [0, 180]; 0 if either is zero.
    static float Angle(Vector2 from, Vector2 to) { return Mathf::Abs(SignedAngle(from, to)); }
    // Angle from `from` to `to` in degrees, positive counter-clockwise, in [-180, 180].
    static float SignedAngle(Vector2 from, Vector2 to) {
        return PortableMath::Atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Component-wise product.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Component-wise minimum.
    static Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    // Component-wise maximum.
    static Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // v turned 90 degrees counter-clockwise.
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

inline Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
inline Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Exact component comparison; use Mathf::Approximately per component for tolerance.
inline bool operator==(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}
