/*
 * Finds cameras in the current world and converts points between world space and screen pixels.
 * Points go through the view matrix, then the projection, then a mapping of -1..1 onto the pixel
 * size, with y counted upward. ScreenToWorldPoint undoes those steps by hand instead of inverting
 * matrices, so a change to the projection or lens shift must be made in both directions.
 */
#include "platform/core/GlmConvert.h"
#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

#include <glm/gtc/matrix_transform.hpp>

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    return world->components().FindFirst<Camera>(
        [](const Camera& c) { return c.object().CompareTag("MainCamera"); });
}

Camera* Camera::current() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    return world->components().FindFirst<Camera>([](const Camera& c) { return c.rendering_; });
}

// At least 1 each way, since ScreenToWorldPoint divides by both sizes.
void Camera::SetPixelSize(int width, int height) {
    pixelWidth_ = std::max(1, width);
    pixelHeight_ = std::max(1, height);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The object's scale is left out, so view-space z stays a distance in world units.
    return Matrix4x4::TRS(object().position(), object().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Left-handed projections: the camera looks along +z, as the world does.
    glm::mat4 projection;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        projection = glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        projection = glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane,
                                           farClipPlane);
    }
    // The shift moves every point by the same amount after the divide: 2 * shift in clip units.
    const glm::mat4 shift =
        glm::translate(glm::mat4(1), glm::vec3(2 * lensShift.x, 2 * lensShift.y, 0));
    return fromGlm(shift * projection);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    // A perspective divide by a depth of zero has no result; such a point lands mid-screen
    // instead.
    if (!orthographic && view.z == 0) ndc = {0, 0, 0};
    return {(ndc.x + 1) * 0.5f * pixelWidth_, (ndc.y + 1) * 0.5f * pixelHeight_, view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float nx = screen.x / pixelWidth_ * 2 - 1 - 2 * lensShift.x;
    float ny = screen.y / pixelHeight_ * 2 - 1 - 2 * lensShift.y;
    // Half the view's height at that depth: with a field of view of 90 and z = 10, tan 45° = 1
    // gives 10.
    float halfH = orthographic ? orthographicSize
                               : screen.z * PortableMath::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 view(nx * halfH * aspect(), ny * halfH, screen.z);
    return object().position() + object().rotation() * view;
}

ScreenRay Camera::ScreenPointToRay(Vector2 screen) const {
    // Two depths under one pixel give the direction in either projection; the ray starts on the
    // near plane, not at the camera.
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

void Camera::fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
}
