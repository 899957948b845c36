/*
 * Turns ribbons, flat quads and lines of text into plain triangles for the sprite vertex format.
 * The three public functions work out corner positions and UVs, and PushQuad then appends six
 * vertices for each quad to the caller's vector. Nothing here empties that vector, so several
 * calls can build up one list. No state is kept between calls.
 */
#include "platform/render/SpriteGeometry.h"

namespace {

// Two triangles a-b-c, a-c-d.
void PushQuad(std::vector<SpriteVertex>& out, const SpriteVertex (&q)[4]) {
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back(q[i]);
}

SpriteVertex Vertex(Vector3 p, float u, float v, Color c) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

} // namespace

void AddRibbon(std::vector<SpriteVertex>& out, const std::vector<Vector3>& points,
               const std::vector<float>& widths, const std::vector<Color>& colors,
               const Viewer& viewer) {
    // Widths and colours are read by the same index as the points, so both need at least as many
    // entries.
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<Vector3> sides(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction from the previous to the next point, the ends from their
        // one neighbour. With three points the tangents are p1-p0, p2-p0 and p2-p1. Neighbouring
        // segments share the side computed at their common point, so the ribbon has no gaps at
        // bends.
        Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        Vector3 toViewer = viewer.orthographic ? -viewer.forward : viewer.position - points[i];
        Vector3 side = Vector3::Cross(tangent, toViewer).normalized();
        // Repeated points, or a tangent aimed straight at the viewer, leave the cross product
        // without a direction. Reusing the previous side keeps the ribbon from collapsing there.
        if (side == Vector3::zero()) side = i > 0 ? sides[i - 1] : Vector3::up();
        sides[i] = side;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector3 a = points[i], b = points[i + 1];
        Vector3 sa = sides[i] * (widths[i] * 0.5f), sb = sides[i + 1] * (widths[i + 1] * 0.5f);
        // V runs from 0 to 1 by point index, not by length: with five points the first segment
        // covers 0 to 0.25. The early return for fewer than two points keeps the divisor above
        // zero.
        float va = float(i) / float(n - 1), vb = float(i + 1) / float(n - 1);
        PushQuad(out, {Vertex(a - sa, 0, va, colors[i]), Vertex(a + sa, 1, va, colors[i]),
                       Vertex(b + sb, 1, vb, colors[i + 1]), Vertex(b - sb, 0, vb, colors[i + 1])});
    }
}

void AddQuad(std::vector<SpriteVertex>& out, Vector3 centre, Vector3 right, Vector3 up, Color c) {
    PushQuad(out, {Vertex(centre - right - up, 0, 0, c), Vertex(centre + right - up, 1, 0, c),
                   Vertex(centre + right + up, 1, 1, c), Vertex(centre - right + up, 0, 1, c)});
}

void AddText(std::vector<SpriteVertex>& out, const FontAtlas& font, std::string_view text,
             TextAnchor anchor, Vector3 origin, Vector3 right, Vector3 up, Color c) {
    if (!font.loaded()) return;
    std::vector<std::string_view> lines;
    // Empty lines are kept because they take up height: "a\n" gives "a" and an empty line, and
    // empty text gives one empty line.
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const float lineHeight = FontAtlas::kPixelHeight;
    const float capCentre = 0.36f * FontAtlas::kPixelHeight; // middle of the capitals
    std::vector<FontAtlas::Quad> quads;
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = font.LineWidth(lines[i]);
        float x = anchor == TextAnchor::Left     ? 0
                  : anchor == TextAnchor::Center ? -width / 2
                                                 : -width;
        // Lines step downwards around the middle of the block. With three lines the offsets are
        // +1, 0 and -1 line heights, each lowered by capCentre so that the capitals, not the
        // baseline, sit on the origin.
        float baseline = -capCentre - (float(i) - float(lines.size() - 1) / 2) * lineHeight;
        quads.clear();
        font.Layout(lines[i], x, quads);
        for (const FontAtlas::Quad& q : quads) {
            auto at = [&](float px, float py) {
                return origin + right * px + up * (py + baseline);
            };
            PushQuad(out,
                     {Vertex(at(q.x0, q.y0), q.u0, q.v0, c), Vertex(at(q.x1, q.y0), q.u1, q.v0, c),
                      Vertex(at(q.x1, q.y1), q.u1, q.v1, c),
                      Vertex(at(q.x0, q.y1), q.u0, q.v1, c)});
        }
    }
}
