// 4x4 transform matrix, column-major like glm (m[column][row]), acting on column vectors.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <glm/mat4x4.hpp>

struct Matrix4x4 {
    glm::mat4 m{1.0f};

    Matrix4x4() = default;
    explicit Matrix4x4(const glm::mat4& mat) : m(mat) {}

    // The identity matrix.
    static Matrix4x4 identity() { return Matrix4x4(); }
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    // General inverse (a singular matrix gives non-finite entries).
    Matrix4x4 inverse() const;
    // Point transformed with the full matrix, divided by the resulting w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const {
        glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
        return {r.x / r.w, r.y / r.w, r.z / r.w};
    }
    // Point transformed by the affine part only (rotation, scale and translation): fast path.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
        return {r.x, r.y, r.z};
    }
    // Direction transformed by the upper 3x3 (no translation).
    Vector3 MultiplyVector(Vector3 v) const {
        glm::vec4 r = m * glm::vec4(v.x, v.y, v.z, 0.0f);
        return {r.x, r.y, r.z};
    }
    // The translation column.
    Vector3 GetPosition() const { return {m[3].x, m[3].y, m[3].z}; }
};

// a applied after b.
inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(a.m * b.m);
}
