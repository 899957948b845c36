#include "platform/render/MeshBatches.h"

#include "platform/render/DrawBudget.h"

#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Boxes, planes and quads have one form only.
bool HasCoarseForm(MeshKind kind) {
    return kind != MeshKind::Cube && kind != MeshKind::Plane && kind != MeshKind::Quad;
}

// Pixels per world unit at `distance` from the camera.
float PixelsPerUnit(const Camera& camera, int frameHeight, float distance) {
    if (camera.orthographic) return frameHeight / (2 * std::max(camera.orthographicSize, 1e-4f));
    const float halfHeight = distance * std::tan(camera.fieldOfView * Mathf::Deg2Rad / 2);
    return frameHeight / (2 * std::max(halfHeight, 1e-4f));
}

// The length of a column of the model matrix: how much it stretches that axis.
float AxisLength(const Matrix4x4& model, int c) {
    return std::sqrt(model.m[c][0] * model.m[c][0] + model.m[c][1] * model.m[c][1] +
                     model.m[c][2] * model.m[c][2]);
}

// How many pixels across the round part of the mesh is, as the object's scale
// stretches it: the divisions around a shape's axis only show across its
// width, so a long thin cylinder (an arrow's shaft) counts by its thickness.
float RoundSize(MeshKind kind, const Matrix4x4& model) {
    const float across = std::max(AxisLength(model, 0), AxisLength(model, 2)); // about y
    switch (kind) {
    case MeshKind::Sphere:
        return std::max(across, AxisLength(model, 1));
    case MeshKind::Torus:
        return across * 1.3f;
    default:
        return across;
    }
}

// The radius of a sphere about the mesh's origin that holds all of it, unscaled.
float BoundingRadius(MeshKind kind) {
    switch (kind) {
    case MeshKind::Cube:
        return 0.867f;
    case MeshKind::Sphere:
        return 0.5f;
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
        return 1.119f;
    case MeshKind::Torus:
        return 0.668f;
    case MeshKind::Plane:
        return 7.072f;
    default:
        return 0.708f; // cone, quad
    }
}

// The axis (column) the model matrix stretches least.
int ThinnestAxis(const Matrix4x4& model) {
    int thin = 0;
    for (int c = 1; c < 3; ++c)
        if (AxisLength(model, c) < AxisLength(model, thin)) thin = c;
    return thin;
}

// A thin plate's card lies across the model's y and z: its thin axis is
// swapped into x (the card is seen from both sides, so the mirror does not matter).
Matrix4x4 ModelFor(const BatchKey& key, const Matrix4x4& model) {
    if (key.mesh != MeshKind::Cube || key.detail != MeshDetail::Speck) return model;
    Matrix4x4 m = model;
    const int thin = ThinnestAxis(model);
    for (int j = 0; j < 4; ++j)
        std::swap(m.m[0][j], m.m[thin][j]);
    return m;
}

MeshInstance MakeInstance(const MeshRenderer& r, const Matrix4x4& model) {
    MeshInstance in;
    std::memcpy(in.model, &model.m[0][0], sizeof in.model);
    const Material& m = r.material();
    const Color c = m.color, e = m.emissive;
    const float color[4] = {c.r, c.g, c.b, m.transparent ? c.a : 1.0f};
    const float emissive[4] = {e.r, e.g, e.b, m.lit ? 1.0f : 0.0f};
    std::memcpy(in.color, color, sizeof color);
    std::memcpy(in.emissive, emissive, sizeof emissive);
    return in;
}

} // namespace

MeshDetail DetailFor(MeshKind kind, const Matrix4x4& model, const Camera& camera, int frameHeight,
                     float distance) {
    const float perUnit = PixelsPerUnit(camera, frameHeight, distance);
    if (kind == MeshKind::Cube) {
        float sides[3] = {AxisLength(model, 0), AxisLength(model, 1), AxisLength(model, 2)};
        std::sort(sides, sides + 3);
        const bool plate = sides[0] * kPlateThinness <= sides[1];
        return plate && sides[0] * perUnit < kCardBelowPixels ? MeshDetail::Speck
                                                              : MeshDetail::Fine;
    }
    if (!HasCoarseForm(kind)) return MeshDetail::Fine;
    const float pixels = RoundSize(kind, model) * perUnit;
    if (pixels < kSpeckBelowPixels) return MeshDetail::Speck;
    if (pixels < kMicroBelowPixels) return MeshDetail::Micro;
    if (pixels < kTinyBelowPixels) return MeshDetail::Tiny;
    if (pixels < kCoarseBelowPixels) return MeshDetail::Coarse;
    return MeshDetail::Fine;
}

void MeshBatches::Begin(const Camera& camera, const Matrix4x4& viewProj, int frameHeight) {
    camera_ = &camera;
    frameHeight_ = frameHeight;
    eye_ = camera.object().position();
    // The six planes -w <= x, y, z <= w of the view-projection matrix, made
    // unit length so that a plane's value at a point is its distance.
    auto row = [&](int i, int j) { return viewProj.m[j][i]; };
    for (int k = 0; k < 6; ++k) {
        const int axis = k / 2;
        const float sign = k % 2 ? -1.0f : 1.0f;
        std::array<float, 4>& p = planes_[size_t(k)];
        for (int j = 0; j < 4; ++j)
            p[size_t(j)] = row(3, j) + sign * row(axis, j);
        const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (float& v : p)
            v /= std::max(n, 1e-12f);
    }
    batchOf_.clear();
    opaque_.clear();
    transparent_.clear();
}

bool MeshBatches::Add(const MeshRenderer& r, uint32_t texture) {
    const Matrix4x4& model = r.object().localToWorldMatrix();
    const Vector3 at(model.m[3][0], model.m[3][1], model.m[3][2]);
    const float scale =
        std::max({AxisLength(model, 0), AxisLength(model, 1), AxisLength(model, 2)});
    // A mesh wholly outside one plane of the view is not drawn (it would cost its vertices).
    const float radius = BoundingRadius(r.mesh) * scale;
    for (const auto& p : planes_)
        if (p[0] * at.x + p[1] * at.y + p[2] * at.z + p[3] < -radius) return false;

    const float distance = Vector3::Distance(eye_, at);
    // Nor is one that would cover less than a pixel.
    if (2 * radius * PixelsPerUnit(*camera_, frameHeight_, distance) < kHiddenBelowPixels)
        return false;
    const BatchKey key{r.mesh, texture, DetailFor(r.mesh, model, *camera_, frameHeight_, distance)};
    const MeshInstance instance = MakeInstance(r, ModelFor(key, model));
    if (r.material().transparent) {
        transparent_.push_back({distance, key, instance});
        return true;
    }
    auto [it, added] = batchOf_.try_emplace(key, opaque_.size());
    if (added) opaque_.push_back({key, {}});
    opaque_[it->second].items.push_back({distance, instance});
    return true;
}

void MeshBatches::Order() {
    KeepNearest(transparent_, kTransparentMeshBudget,
                [](const Transparent& t) { return t.distance; });
    for (Batch& b : opaque_) {
        std::stable_sort(b.items.begin(), b.items.end(),
                         [](const Item& a, const Item& c) { return a.distance < c.distance; });
        b.nearest = b.items.front().distance;
    }
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    std::stable_sort(
        transparent_.begin(), transparent_.end(),
        [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });

    instances_.clear();
    opaqueRuns_.clear();
    transparentRuns_.clear();
    for (const Batch& b : opaque_) {
        opaqueRuns_.push_back({b.key, instances_.size(), b.items.size()});
        for (const Item& item : b.items)
            instances_.push_back(item.instance);
    }
    // Neighbours in the far-to-near order that share a key go in one draw,
    // which keeps their order.
    for (const Transparent& t : transparent_) {
        if (transparentRuns_.empty() || !(transparentRuns_.back().key == t.key))
            transparentRuns_.push_back({t.key, instances_.size(), 0});
        transparentRuns_.back().count++;
        instances_.push_back(t.instance);
    }
}
