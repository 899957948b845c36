// Conversions between the engine's maths types and glm's.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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
inline Quaternion fromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
