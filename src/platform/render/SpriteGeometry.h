// Internal: camera-facing geometry built on the CPU each frame for lines,
// trails, blob shadows, particles and text, drawn as plain triangles.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/FontAtlas.h"

#include <string_view>
#include <vector>

struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Where the viewer is, for ribbons that turn their face to it.
struct Viewer {
    Vector3 position;
    Vector3 forward;
    bool orthographic = false;
};

// A ribbon through the points; width and colour are given per point.
void AddRibbon(std::vector<SpriteVertex>& out, const std::vector<Vector3>& points,
               const std::vector<float>& widths, const std::vector<Color>& colors,
               const Viewer& viewer);
// A quad centred on `centre` spanning +-right and +-up, with UVs 0..1.
void AddQuad(std::vector<SpriteVertex>& out, Vector3 centre, Vector3 right, Vector3 up, Color c);

enum class TextAnchor { Left, Center, Right };
// Lines of text (split at '\n') around `origin`, one font pixel = `right` and
// `up` (already scaled); the block is centred vertically on the origin.
void AddText(std::vector<SpriteVertex>& out, const FontAtlas& font, std::string_view text,
             TextAnchor anchor, Vector3 origin, Vector3 right, Vector3 up, Color c);
