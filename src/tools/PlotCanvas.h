// A picture drawn on the CPU for the tools' charts: an RGBA image with its
// origin at the top left, smooth lines and discs, filled rectangles and text
// in the UI's font. Colours are blended over what is there by their alpha.
#pragma once

#include "platform/core/Color.h"
#include "platform/render/FontAtlas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PlotCanvas {
public:
    enum class Align { Left, Centre, Right };

    PlotCanvas(int width, int height, Color background);
    // Reads the font the text is drawn with; false with the reason on failure.
    bool LoadFont(const std::string& path, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, four bytes each, top row first.
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    void FillRect(float x0, float y0, float x1, float y1, Color color);
    // A line `thickness` pixels wide with round ends.
    void Line(float x0, float y0, float x1, float y1, float thickness, Color color);
    void Disc(float x, float y, float radius, Color color);
    // One line of text `size` pixels high whose baseline is at y; x is its
    // left end, centre or right end as `align` says.
    void Text(std::string_view text, float x, float y, float size, Color color,
              Align align = Align::Left);
    float TextWidth(std::string_view text, float size) const;

private:
    // Blends `color` into pixel (x, y) with `coverage` (0 to 1) of its alpha.
    void Blend(int x, int y, Color color, float coverage);
    float AtlasAt(float u, float v) const;

    int width_, height_;
    std::vector<uint8_t> rgba_;
    FontAtlas font_;
};
