/*
 * Lists the rendering components' fields by name for a FieldVisitor and holds the little behaviour
 * some of them have. LineRenderer guards its points against bad indices. TrailRenderer rebuilds
 * its trail in each late update, first dropping old points at the front and then moving or adding
 * one at the back.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Render.h"

void Material::fields(FieldVisitor& v) {
    v("color", color);
    v("emissive", emissive);
    v("lit", lit);
    v("transparent", transparent);
    v("texture", texture);
}

void MeshRenderer::fields(FieldVisitor& v) {
    v("mesh", mesh);
    v("material", material_);
}

void Light::fields(FieldVisitor& v) {
    v("color", color);
    v("intensity", intensity);
}

void RenderSettings::fields(FieldVisitor& v) {
    v("ambientSky", ambientSky);
    v("ambientGround", ambientGround);
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogStart", fogStart);
    v("fogEnd", fogEnd);
    v("skyTop", skyTop);
    v("skyBottom", skyBottom);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count would become a huge size_t in the cast, so it empties the line instead.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    // An index out of range is ignored here and reads as zero in GetPosition; neither grows the
    // line.
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::fields(FieldVisitor& v) {
    v("positions", positions);
    v("width", width);
    v("color", color);
    v("useWorldSpace", useWorldSpace);
}

void TrailRenderer::OnLateUpdate() {
    const float now = Time::time();
    // Points are in time order, so the loop can stop at the first one young enough. It runs before
    // the emitting test so that a stopped trail still fades away.
    while (!points_.empty() && now - points_.front().time > time)
        points_.erase(points_.begin());
    if (!emitting) return;
    // Distance is taken from the second newest point, which stays put. With a minimum of 0.1, the
    // newest is moved at 0.04 and 0.08 from it, and at 0.12 another is added.
    const Vector3 p = object().position();
    // The newest point follows the object until it has moved far enough for a new one.
    if (points_.size() >= 2 &&
        Vector3::Distance(points_[points_.size() - 2].position, p) < minVertexDistance)
        points_.back() = {p, now};
    else
        points_.push_back({p, now});
}

void TrailRenderer::fields(FieldVisitor& v) {
    v("time", time);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
}

void BlobShadow::fields(FieldVisitor& v) {
    v("radius", radius);
    v("opacity", opacity);
    v("height", height);
}

void TextLabel::fields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("alignment", alignment);
    v("billboard", billboard);
}
