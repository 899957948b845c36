/*
 * Builds, inverts and multiplies transforms by converting to glm and back.
 */
#include "platform/core/Matrix4x4.h"

#include "platform/core/GlmConvert.h"

#include <glm/gtc/matrix_transform.hpp>

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    // mat4_cast expects a unit quaternion; another length would distort the result.
    glm::mat4 r = glm::mat4_cast(toGlm(rot.normalized()));
    glm::mat4 t = glm::translate(glm::mat4(1.0f), toGlm(pos));
    // glm::scale multiplies on the right, giving t * r * s.
    return fromGlm(glm::scale(t * r, toGlm(scale)));
}

Matrix4x4 Matrix4x4::inverse() const {
    return fromGlm(glm::inverse(toGlm(*this)));
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return fromGlm(toGlm(a) * toGlm(b));
}
