// Procedural meshes with normals and UVs, built without GL (so they can be
// checked headless). Sizes: cube 1 on a side; sphere 1 across; capsule and
// cylinder 1 across and 2 tall along y; cone 1 across and 1 tall, apex up;
// torus 1 across its ring with a 0.3-thick tube, in the x-z plane; plane 10 x 10
// in x-z facing up; quad 1 x 1 in x-y facing -z. Triangles wind so that the
// cross product of their edges (b - a) x (c - a) points out of the surface.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Render.h"

#include <cstdint>
#include <vector>

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals; // unit length, one per position
    std::vector<Vector2> uvs;     // in 0..1, one per position
    std::vector<uint32_t> indices;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// How finely round shapes are divided: coarse for figures a few dozen pixels
// tall, tiny for a dozen or so, micro for a handful (a hand or an eye far
// off), speck for a dot of a few pixels (four sides around). Boxes, planes and
// quads are the same in all but speck, where a box is a flat card across y and
// z seen from both sides: a thin plate (an arrow's vane) a few pixels thick at
// most, turned so that its thin side lies along x.
enum class MeshDetail { Fine, Coarse, Tiny, Micro, Speck };
inline constexpr int kMeshDetails = 5;

MeshData BuildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Fine);
