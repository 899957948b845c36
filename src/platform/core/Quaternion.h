// Unit quaternion for rotations. A rotation by angle a about unit axis n is
// (n * sin(a/2), cos(a/2)) and rotates v as q v q^-1. Euler angles are in degrees,
// applied z first, then x, then y, about fixed axes: Euler(x, y, z) = Y * X * Z.
// Positive y turns forward toward right; positive x pitches forward down.
#pragma once

#include "platform/core/Vector3.h"

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

    // No rotation.
    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation from Euler angles in degrees (z, then x, then y).
    static Quaternion Euler(float x, float y, float z);
    // Rotation from Euler angles in degrees (z, then x, then y).
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this
    // rotation. Pitch (x) comes out in [0, 90] or [270, 360); at straight up or down z is 0.
    Vector3 eulerAngles() const;
    // Rotation by angleDeg about axis (need not be unit length; zero axis gives identity).
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Angle in degrees [0, 180] and unit axis of this rotation; identity gives 0 about right.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    // Zero forward gives identity; forward parallel to up gives the shortest turn from forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation turning direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Reverse rotation.
    static Quaternion Inverse(Quaternion q);
    // 4D dot product.
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees [0, 180] of the rotation between a and b.
    static float Angle(Quaternion a, Quaternion b);
    // q scaled to unit length; a zero quaternion gives identity.
    static Quaternion Normalize(Quaternion q);
    // This quaternion scaled to unit length.
    Quaternion normalized() const { return Normalize(*this); }
    // Makes this quaternion unit length.
    void Normalize() { *this = Normalize(*this); }
    // Constant-speed interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Constant-speed interpolation along the shortest arc, extrapolating outside [0, 1].
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Component interpolation along the shortest arc, normalised; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Component interpolation along the shortest arc, normalised, extrapolating.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // from turned toward to by at most maxDegrees, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

// Rotation a applied after rotation b.
inline Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// v rotated by q (q assumed unit length).
inline Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}
// Same rotation within float precision; q and -q count as equal.
inline bool operator==(Quaternion a, Quaternion b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}
