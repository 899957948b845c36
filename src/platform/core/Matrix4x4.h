// 4x4 transform matrix, column-major (m[column][row]), acting on column vectors.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <array>

struct Matrix4x4 {
    // The identity to begin with; the columns lie one after another in memory.
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    // The identity matrix.
    static Matrix4x4 identity() { return Matrix4x4(); }
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    // General inverse (a singular matrix gives non-finite entries).
    Matrix4x4 inverse() const;
    // Point transformed with the full matrix, divided by the resulting w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const {
        float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        Vector3 r = MultiplyPoint3x4(p);
        return {r.x / w, r.y / w, r.z / w};
    }
    // Point transformed by the affine part only (rotation, scale and translation): fast path.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        Vector3 r = MultiplyVector(p);
        return {r.x + m[3][0], r.y + m[3][1], r.z + m[3][2]};
    }
    // Direction transformed by the upper 3x3 (no translation).
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    // The translation column.
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    bool operator==(const Matrix4x4&) const = default;
};

// a applied after b.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
