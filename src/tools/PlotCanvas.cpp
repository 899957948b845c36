/*
 * Draws shapes and text in software into a buffer of RGBA bytes. Each drawing method works out how
 * much of a pixel its shape covers, from 0 to 1, and hands that to Blend, which mixes the colour
 * over what is already there, so later calls lie on top of earlier ones. Pixel (x, y) is the
 * square from x to x + 1 and y to y + 1, with y growing downwards. LoadFont has to succeed before
 * text is drawn or measured: until then Text draws nothing and TextWidth gives 0.
 */
#include "tools/PlotCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// The clamp comes before the conversion, so a channel above 1 saturates at 255 instead of wrapping
// round; 0.5 becomes 128.
uint8_t Byte(float value) {
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// The distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // A segment of no length keeps t at 0, which avoids dividing by zero and measures from its
    // single point; Disc relies on this.
    float t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace

// The buffer's size uses width_ and height_, so they must stay declared before rgba_. The
// background's alpha is ignored: the picture starts opaque.
PlotCanvas::PlotCanvas(int width, int height, Color background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      rgba_(size_t(width_) * size_t(height_) * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = Byte(background.r);
        rgba_[i + 1] = Byte(background.g);
        rgba_[i + 2] = Byte(background.b);
        rgba_[i + 3] = 255;
    }
}

bool PlotCanvas::LoadFont(const std::string& path, std::string& error) {
    return font_.Load(path, &error);
}

// FillRect and Text do not clip to the canvas and rely on the bounds test here. The alpha byte is
// left alone, so the picture stays opaque.
void PlotCanvas::Blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    const float channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
        p[c] = Byte(p[c] / 255.0f * (1 - a) + channels[c] * a);
}

void PlotCanvas::FillRect(float x0, float y0, float x1, float y1, Color color) {
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            // Partly covered edge pixels get their share.
            const float cx = std::min(x1, x + 1.0f) - std::max(x0, float(x));
            const float cy = std::min(y1, y + 1.0f) - std::max(y0, float(y));
            // From x0 = 2.25 to x1 = 4.5, columns 2, 3 and 4 get 0.75, 1 and 0.5.
            Blend(x, y, color, std::clamp(cx, 0.0f, 1.0f) * std::clamp(cy, 0.0f, 1.0f));
        }
}

void PlotCanvas::Line(float x0, float y0, float x1, float y1, float thickness, Color color) {
    const float half = thickness / 2;
    const int left = int(std::floor(std::min(x0, x1) - half - 1));
    const int right = int(std::ceil(std::max(x0, x1) + half + 1));
    const int top = int(std::floor(std::min(y0, y1) - half - 1));
    const int bottom = int(std::ceil(std::max(y0, y1) + half + 1));
    for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
            const float d = SegmentDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1);
            // Coverage fades over one pixel centred on the edge: at thickness 3 it is 1 at
            // distance 1, 0.5 at 1.5 and 0 at 2.
            Blend(x, y, color, std::clamp(half + 0.5f - d, 0.0f, 1.0f));
        }
}

void PlotCanvas::Disc(float x, float y, float radius, Color color) {
    Line(x, y, x, y, 2 * radius, color);
}

float PlotCanvas::AtlasAt(float u, float v) const {
    // Bilinear, in atlas pixels.
    const int size = FontAtlas::kSize;
    // Texel centres lie at half positions: u * size = 10.5 gives fx = 10, texel 10 unmixed.
    const float fx = u * size - 0.5f, fy = v * size - 0.5f;
    const int x = int(std::floor(fx)), y = int(std::floor(fy));
    const float tx = fx - x, ty = fy - y;
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= size || py >= size) return 0.0f;
        return font_.pixels()[size_t(py) * size + size_t(px)] / 255.0f;
    };
    const float top = at(x, y) * (1 - tx) + at(x + 1, y) * tx;
    const float bottom = at(x, y + 1) * (1 - tx) + at(x + 1, y + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

float PlotCanvas::TextWidth(std::string_view text, float size) const {
    return font_.loaded() ? font_.LineWidth(text) * size / FontAtlas::kPixelHeight : 0;
}

void PlotCanvas::Text(std::string_view text, float x, float y, float size, Color color,
                      Align align) {
    if (!font_.loaded()) return;
    const float scale = size / FontAtlas::kPixelHeight;
    if (align != Align::Left) x -= TextWidth(text, size) / (align == Align::Centre ? 2 : 1);
    std::vector<FontAtlas::Quad> quads;
    font_.Layout(text, 0, quads);
    // Each pixel averages 4 x 4 samples of the atlas: the glyphs are baked far
    // larger than they are drawn here.
    constexpr int kSamples = 4;
    for (const FontAtlas::Quad& q : quads) {
        const float left = x + q.x0 * scale, right = x + q.x1 * scale;
        // Quad heights grow upwards from the baseline, image rows downwards, so y1 gives the top.
        const float top = y - q.y1 * scale, bottom = y - q.y0 * scale;
        for (int py = int(std::floor(top)); py < int(std::ceil(bottom)); ++py)
            for (int px = int(std::floor(left)); px < int(std::ceil(right)); ++px) {
                float sum = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float fx = (px + (sx + 0.5f) / kSamples - left) / (right - left);
                        const float fy = (bottom - (py + (sy + 0.5f) / kSamples)) / (bottom - top);
                        // Samples outside the quad add nothing but still count among the 16, which
                        // softens the glyph's edges and keeps its atlas neighbours out.
                        if (fx < 0 || fx > 1 || fy < 0 || fy > 1) continue;
                        sum += AtlasAt(q.u0 + fx * (q.u1 - q.u0), q.v0 + fy * (q.v1 - q.v0));
                    }
                Blend(px, py, color, sum / (kSamples * kSamples));
            }
    }
}
