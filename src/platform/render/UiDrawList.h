// Screen-space triangles of the UI, filled by the UI module each frame and
// drawn by the renderer over the 3D scene. Positions are in frame pixels
// with the origin at the bottom left; colours multiply the texture.
#pragma once

#include "platform/core/Color.h"

#include <cstddef>
#include <memory>
#include <vector>

class Texture;

struct UiVertex {
    float x, y;
    float u, v;
    Color color;
};

// Consecutive triangles that share one texture (none: plain white).
struct UiBatch {
    std::shared_ptr<const Texture> texture;
    size_t first = 0; // vertex index
    size_t count = 0; // vertices, three per triangle
};

class UiDrawList {
public:
    void Clear();
    // Triangles clear (alpha 0) at every corner are left out: they draw nothing.
    void AddTriangle(const std::shared_ptr<const Texture>& texture, const UiVertex& a,
                     const UiVertex& b, const UiVertex& c);
    // Corners in order around the quad (bottom-left, bottom-right, top-right, top-left).
    void AddQuad(const std::shared_ptr<const Texture>& texture, const UiVertex& a,
                 const UiVertex& b, const UiVertex& c, const UiVertex& d);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};
