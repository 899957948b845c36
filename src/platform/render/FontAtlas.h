// Internal: one TrueType font baked into a single-channel atlas (Latin-1),
// and the layout of text lines into glyph quads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FontAtlas {
public:
    static constexpr int kSize = 512;         // atlas width and height in pixels
    static constexpr float kPixelHeight = 48; // glyph height baked

    // A glyph in font pixels (x right, y up, baseline at 0) and its atlas UVs.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // Reads and bakes the font file; false with the reason on failure.
    bool Load(const std::string& path, std::string* error);
    bool loaded() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Advance width of one line in font pixels.
    float LineWidth(std::string_view utf8) const;
    // Appends the quads of one line whose pen starts at x on the baseline.
    void Layout(std::string_view utf8, float x, std::vector<Quad>& out) const;

private:
    struct Baked {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    std::vector<uint8_t> pixels_;
    std::vector<Baked> glyphs_; // code points 32..255
};
