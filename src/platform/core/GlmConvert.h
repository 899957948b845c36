// Conversions between the engine's maths types and glm's.
#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// These conversions go component by component, so neither side depends on the other's memory
// layout.
inline glm::vec2 toGlm(Vector2 v) {
    return {v.x, v.y};
}
inline glm::vec3 toGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}
// glm::quat's constructor takes w first.
inline glm::quat toGlm(Quaternion q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}
inline Vector2 fromGlm(glm::vec2 v) {
    return {v.x, v.y};
}
inline Vector3 fromGlm(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
// The order changes back to w last: glm::quat(1, 0, 0, 0), no rotation, becomes {0, 0, 0, 1}.
inline Quaternion fromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
// Both keep columns one after another.
inline glm::mat4 toGlm(const Matrix4x4& a) {
    glm::mat4 r;
    // The first index is the column on both sides, so the translation in m[3][0..2] lands in
    // r[3][0..2] with no transpose.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            r[c][i] = a.m[c][i];
    return r;
}
inline Matrix4x4 fromGlm(const glm::mat4& a) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            r.m[c][i] = a[c][i];
    return r;
}
