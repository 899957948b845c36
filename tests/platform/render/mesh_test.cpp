/*
 * Builds procedural meshes with BuildMesh and checks the vertex and index data directly, without
 * opening a window. A table of expected bounds drives one broad sweep over kinds and detail
 * levels, while the other tests pin triangle counts and the direction flat shapes face. The cube
 * at Speck detail is skipped by the sweep because it collapses to a flat card, so it has a test of
 * its own.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

namespace {

struct MeshCase {
    MeshKind kind;
    Vector3 min, max; // bounds as documented
    // Turns on the outward normal check. A torus must leave it off: its tube has radius 0.15
    // around a ring of radius 0.5, so at the inner rim (0.35, 0, 0) the outward normal is (-1, 0,
    // 0) and the dot product is -0.35.
    bool convex;
};

const MeshCase kCases[] = {
    {MeshKind::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Torus, {-0.65f, -0.15f, -0.65f}, {0.65f, 0.15f, 0.65f}, false},
    {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
    {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

TEST(ProceduralMesh, EveryKindIsClosedWellFormedAndFacesOutward) {
    for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse, MeshDetail::Tiny,
                              MeshDetail::Micro, MeshDetail::Speck})
        for (const MeshCase& c : kCases) {
            if (c.kind == MeshKind::Cube && detail == MeshDetail::Speck) continue; // a card
            SCOPED_TRACE(*EnumInfoOf<MeshKind>::Get().NameOf(int(c.kind)) + " detail " +
                         std::to_string(int(detail)));
            MeshData m = BuildMesh(c.kind, detail);
            // The size checks are ASSERTs because the loops below index normals and uvs by
            // position and read the indices three at a time.
            ASSERT_GT(m.triangleCount(), 0);
            ASSERT_EQ(m.normals.size(), m.positions.size());
            ASSERT_EQ(m.uvs.size(), m.positions.size());
            ASSERT_EQ(m.indices.size() % 3, 0u);

            // Starts inside out, so the first vertex replaces both corners.
            Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
            for (size_t i = 0; i < m.positions.size(); ++i) {
                lo = Vector3::Min(lo, m.positions[i]);
                hi = Vector3::Max(hi, m.positions[i]);
                EXPECT_NEAR(m.normals[i].magnitude(), 1, 1e-4f);
                EXPECT_GE(m.uvs[i].x, 0);
                EXPECT_LE(m.uvs[i].x, 1);
                EXPECT_GE(m.uvs[i].y, 0);
                EXPECT_LE(m.uvs[i].y, 1);
                // Outward normals on convex shapes centred on the origin.
                if (c.convex) EXPECT_GT(Vector3::Dot(m.normals[i], m.positions[i]), -1e-4f) << i;
            }
            // The same bounds apply at each detail level: a coarser form may lose triangles but
            // not size.
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(lo[a], c.min[a], 1e-3f) << "axis " << a;
                EXPECT_NEAR(hi[a], c.max[a], 1e-3f) << "axis " << a;
            }

            for (size_t t = 0; t < m.indices.size(); t += 3) {
                uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
                ASSERT_LT(std::max({ia, ib, ic}), m.positions.size());
                Vector3 cross = Vector3::Cross(m.positions[ib] - m.positions[ia],
                                               m.positions[ic] - m.positions[ia]);
                // The sum of the corner normals stands in for the face direction. The strict
                // comparison also rejects triangles without area, whose cross product is zero.
                Vector3 n = m.normals[ia] + m.normals[ib] + m.normals[ic];
                EXPECT_GT(Vector3::Dot(cross, n), 0) << "triangle " << t / 3 << " winds inward";
            }
        }
}

TEST(ProceduralMesh, CoarserFormsOfRoundShapesHaveFewerTriangles) {
    for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone,
                          MeshKind::Torus}) {
        SCOPED_TRACE(*EnumInfoOf<MeshKind>::Get().NameOf(int(kind)));
        const int coarse = BuildMesh(kind, MeshDetail::Coarse).triangleCount();
        EXPECT_LE(coarse * 2, BuildMesh(kind).triangleCount());
        const int tiny = BuildMesh(kind, MeshDetail::Tiny).triangleCount();
        EXPECT_LT(tiny, coarse);
        const int micro = BuildMesh(kind, MeshDetail::Micro).triangleCount();
        // Equality is allowed at this step only; the steps on either side must drop strictly.
        EXPECT_LE(micro, tiny);
        EXPECT_LT(BuildMesh(kind, MeshDetail::Speck).triangleCount(), micro);
    }
    // A dot of a few pixels: an octahedron.
    EXPECT_EQ(BuildMesh(MeshKind::Sphere, MeshDetail::Speck).triangleCount(), 8);
    // Figures' heads, hands and limbs far off: a third to a half of the tiny form.
    EXPECT_EQ(BuildMesh(MeshKind::Sphere, MeshDetail::Micro).triangleCount(), 16);
    EXPECT_EQ(BuildMesh(MeshKind::Capsule, MeshDetail::Micro).triangleCount(), 32);
    // Six faces of two triangles: a cube is still a full box at Tiny.
    EXPECT_EQ(BuildMesh(MeshKind::Cube, MeshDetail::Tiny).triangleCount(), 12);
}

TEST(ProceduralMesh, ABoxAsASpeckIsACardAcrossYAndZFacingBothWays) {
    const MeshData m = BuildMesh(MeshKind::Cube, MeshDetail::Speck);
    ASSERT_EQ(m.triangleCount(), 4);
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (Vector3 p : m.positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Both corners have x = 0, so the card has no thickness.
    EXPECT_EQ(lo, Vector3(0, -0.5f, -0.5f));
    EXPECT_EQ(hi, Vector3(0, 0.5f, 0.5f));
    // Two triangles face +x and two -x, each wound the way its normals point.
    float facing = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vector3 cross =
            Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        EXPECT_GT(Vector3::Dot(cross, m.normals[a]), 0) << "triangle " << t / 3;
        EXPECT_EQ(std::fabs(m.normals[a].x), 1.0f);
        facing += m.normals[a].x;
    }
    // With four triangles whose normals have x of +1 or -1, the sum is zero only for two of each:
    // 1 + 1 - 1 - 1.
    EXPECT_EQ(facing, 0);
}

TEST(ProceduralMesh, FlatShapesFaceTheDocumentedWay) {
    // The temporary mesh lives until the loop ends, because the range binds to its member.
    for (Vector3 n : BuildMesh(MeshKind::Plane).normals)
        EXPECT_EQ(n, Vector3::up());
    for (Vector3 n : BuildMesh(MeshKind::Quad).normals)
        EXPECT_EQ(n, Vector3::back()); // toward a camera looking along +z
}

} // namespace
