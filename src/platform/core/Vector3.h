// 3D vector of floats. Left-handed: x right, y up, z forward.
#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/PortableMath.h"
#include "platform/core/Vector2.h"

#include <stdexcept>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}
    // (v.x, v.y, z).
    constexpr explicit Vector3(Vector2 v, float zv = 0.0f) : x(v.x), y(v.y), z(zv) {}

    // Component by index: 0 x, 1 y, 2 z; any other index throws std::out_of_range.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index");
    }
    // Component by index: 0 x, 1 y, 2 z; any other index throws std::out_of_range.
    float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index");
    }

    // (x, y), dropping z.
    Vector2 xy() const { return {x, y}; }
    // Length.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Squared length (cheaper, for comparisons).
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Same direction with length 1; vectors shorter than 1e-5 give zero.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    // Makes this vector normalized().
    void Normalize() { *this = normalized(); }

    // (0, 0, 0).
    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    // (1, 1, 1).
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    // (0, 1, 0).
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    // (0, -1, 0).
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    // (-1, 0, 0).
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    // (1, 0, 0).
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    // (0, 0, 1).
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    // (0, 0, -1).
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // Dot product.
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross product; Cross(right, up) == forward.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Distance between two points.
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    // a..b at t, with t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // a..b at t, extrapolating outside [0, 1].
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // current moved toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 to(target.x - current.x, target.y - current.y, target.z - current.z);
        float sqr = to.sqrMagnitude();
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float s = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + to.x * s, current.y + to.y * s, current.z + to.z * s};
    }
    // v shortened to maxLength if it is longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        float s = maxLength / std::sqrt(sqr);
        return {v.x * s, v.y * s, v.z * s};
    }
    // Unsigned angle between the directions in degrees, in [0, 180]; 0 if either is zero.
    static float Angle(Vector3 from, Vector3 to) {
        return PortableMath::Atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Angle(from, to), negative when turning from `from` to `to` goes clockwise seen
    // from the tip of axis (turning about up from forward to right is positive).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    // Component-wise product.
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // v projected onto the line along onNormal; zero if onNormal is zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqr = onNormal.sqrMagnitude();
        if (sqr < Mathf::Epsilon) return zero();
        float s = Dot(v, onNormal) / sqr;
        return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
    }
    // v with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // direction bounced off a surface with the given unit normal.
    static Vector3 Reflect(Vector3 direction, Vector3 normal) {
        float s = -2.0f * Dot(normal, direction);
        return {direction.x + normal.x * s, direction.y + normal.y * s, direction.z + normal.z * s};
    }
    // Component-wise minimum.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    // Component-wise maximum.
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

inline Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
inline Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
inline Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
inline Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Exact component comparison; use Mathf::Approximately per component for tolerance.
inline bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}
