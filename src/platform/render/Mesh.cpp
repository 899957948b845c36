#include "platform/render/Mesh.h"

#include <cmath>

namespace {

// Segments around the y axis and steps of a quarter circle, by detail; 0
// steps: each shape's own.
constexpr int kSegments[kMeshDetails] = {24, 12, 8, 8, 4};
constexpr int kSteps[kMeshDetails] = {0, 3, 2, 1, 1};

// One ring of a surface of revolution: radius and height, and the outward
// normal in the (radial, y) plane.
struct Ring {
    float radius, y, nr, ny;
};

void AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n.normalized());
    m.uvs.push_back(uv);
}

// Adds the triangle, turned so that its edges' cross product agrees with its normals.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 cross =
        Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (cross.sqrMagnitude() < 1e-12f) return; // degenerate at a pole
    if (Vector3::Dot(cross, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Sweeps the rings around the y axis; u follows the angle, v the rings.
void Lathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const int rows = static_cast<int>(rings.size());
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * s / segments;
            float c = std::cos(a), sn = std::sin(a);
            const Ring& ring = rings[r];
            AddVertex(m, {ring.radius * c, ring.y, ring.radius * sn},
                      {ring.nr * c, ring.ny, ring.nr * sn},
                      {float(s) / segments, float(r) / float(rows - 1)});
        }
    }
    const uint32_t stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            AddTriangle(m, i0, i1, i3);
            AddTriangle(m, i0, i3, i2);
        }
    }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void Cap(MeshData& m, float y, float radius, float ny, int segments) {
    const uint32_t centre = static_cast<uint32_t>(m.positions.size());
    AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Mathf::PI * s / segments;
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Quarter of a sphere profile from the equator to a pole, shifted by `dy`.
void Hemisphere(std::vector<Ring>& rings, float radius, float dy, bool upper, int steps) {
    for (int i = 0; i <= steps; ++i) {
        int k = upper ? i : steps - i;
        float phi = (Mathf::PI / 2) * k / steps; // 0 at the equator
        float sign = upper ? 1.0f : -1.0f;
        rings.push_back({radius * std::cos(phi), dy + sign * radius * std::sin(phi), std::cos(phi),
                         sign * std::sin(phi)});
    }
}

void Face(MeshData& m, Vector3 n, Vector3 u, Vector3 v, float half) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        float su = uv[i].x * 2 - 1, sv = uv[i].y * 2 - 1;
        AddVertex(m, (n + u * su + v * sv) * half, n, uv[i]);
    }
    AddTriangle(m, base, base + 1, base + 2);
    AddTriangle(m, base, base + 2, base + 3);
}

} // namespace

MeshData BuildMesh(MeshKind kind, MeshDetail detail) {
    MeshData m;
    const int segments = kSegments[int(detail)];
    const int steps = kSteps[int(detail)];
    const bool coarse = detail != MeshDetail::Fine;
    std::vector<Ring> rings;
    switch (kind) {
    case MeshKind::Cube:
        if (detail == MeshDetail::Speck) {
            Face(m, Vector3::right(), Vector3::up(), Vector3::forward(), 0.5f);
            Face(m, Vector3::left(), Vector3::up(), Vector3::forward(), 0.5f);
            for (Vector3& p : m.positions)
                p.x = 0;
            break;
        }
        for (Vector3 n : {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(),
                          Vector3::forward(), Vector3::back()}) {
            Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
            Vector3 v = Vector3::Cross(n, u);
            Face(m, n, u, v, 0.5f);
        }
        break;
    case MeshKind::Sphere:
        Hemisphere(rings, 0.5f, 0, false, steps ? steps : 8);
        rings.pop_back(); // the equator is shared
        Hemisphere(rings, 0.5f, 0, true, steps ? steps : 8);
        Lathe(m, rings, segments);
        break;
    case MeshKind::Capsule:
        Hemisphere(rings, 0.5f, -0.5f, false, steps ? steps : 6);
        Hemisphere(rings, 0.5f, 0.5f, true, steps ? steps : 6);
        Lathe(m, rings, segments);
        break;
    case MeshKind::Cylinder:
        Lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
        Cap(m, 1, 0.5f, 1, segments);
        Cap(m, -1, 0.5f, -1, segments);
        break;
    case MeshKind::Cone: {
        // The side's normal leans up by the slope: radius 0.5 over height 1.
        Vector2 n = Vector2(1, 0.5f).normalized();
        Lathe(m, {{0.5f, -0.5f, n.x, n.y}, {0, 0.5f, n.x, n.y}}, segments);
        Cap(m, -0.5f, 0.5f, -1, segments);
        break;
    }
    case MeshKind::Torus: {
        const int tube = coarse ? 8 : 12;
        for (int i = 0; i <= tube; ++i) {
            float t = 2 * Mathf::PI * i / tube;
            rings.push_back(
                {0.5f + 0.15f * std::cos(t), 0.15f * std::sin(t), std::cos(t), std::sin(t)});
        }
        Lathe(m, rings, segments);
        break;
    }
    case MeshKind::Plane:
        Face(m, Vector3::up(), Vector3::right(), Vector3::back(), 1);
        for (Vector3& p : m.positions)
            p = Vector3(p.x * 5, 0, p.z * 5);
        break;
    case MeshKind::Quad:
        Face(m, Vector3::back(), Vector3::right(), Vector3::up(), 0.5f);
        for (Vector3& p : m.positions)
            p.z = 0;
        break;
    }
    return m;
}
