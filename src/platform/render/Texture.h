// A CPU-side RGBA8 image: pixels in memory that code can read and write, and
// that the renderer uploads to the GPU when a material shows it (again after
// each Apply). Pixel (0, 0) is the bottom-left corner, rows run upwards.
#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class FilterMode { Point, Bilinear };

// A rectangle in texture pixels; x, y is its bottom-left corner.
struct TextureRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Texture {
public:
    // A width x height image filled with `fill` (sizes below 0 count as 0).
    Texture(int width, int height, Color fill = Color::clear());

    // Reads a PNG or JPEG file; null with `*error` set (when given) if it cannot.
    // Images read from files are not readable unless asked, like imported art.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error,
                                         bool readable = false);

    int width() const { return width_; }
    int height() const { return height_; }

    // False: pixel reads are refused (logged, clear returned); writes and
    // drawing still work. A readable copy can be made from any texture.
    bool readable = true;
    FilterMode filterMode = FilterMode::Bilinear;

    // Outside the image: reads give clear (with an error logged), writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom; an area not inside the image gives an empty list.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;

    // Raw RGBA bytes, bottom row first; not guarded by `readable`.
    const std::vector<uint8_t>& data() const { return pixels_; }
    std::vector<uint8_t>& data() { return pixels_; }

    // Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    bool CanRead(const char* what) const;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

// A rectangle of a texture, as UI images and sprite renderers show it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    TextureRect rect;
};
