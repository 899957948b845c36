/*
 * Keeps an image as RGBA bytes, bottom row first, and converts between those bytes and float
 * colours. Load fills the bytes from a decoded file, turning the rows over on the way. Colour
 * reads pass through CanRead, which logs and refuses when the image is not readable, while writes
 * go straight to the bytes. A write alone does not change the version number; Apply does that.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Clamping first keeps the result within a byte, and rounding picks the nearest step: 0.5 becomes
// 127.5 and is stored as 128.
uint8_t ToByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(size_t(width_) * size_t(height_) * 4) {
    const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::memcpy(&pixels_[i], c, 4);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error, bool readable) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the row size below
    // holds whatever the file contains.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        if (error) *error = "cannot read the image " + path + ": " + stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    // Files list their rows top first; textures keep the bottom row first.
    const size_t row = size_t(w) * 4;
    // In an image 4 rows high, row 0 here comes from file row 3.
    for (int y = 0; y < h; ++y)
        std::memcpy(&texture->pixels_[size_t(y) * row], pixels + size_t(h - 1 - y) * row, row);
    stbi_image_free(pixels);
    texture->readable = readable;
    return texture;
}

bool Texture::CanRead(const char* what) const {
    if (readable) return true;
    Log::Error(std::string("Texture.") + what + ": the texture is not readable");
    return false;
}

Color Texture::GetPixel(int x, int y) const {
    if (!CanRead("GetPixel")) return Color::clear();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Error("Texture.GetPixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                   ") lies outside the " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " image");
        return Color::clear();
    }
    // Four bytes per pixel, rows packed without padding: in an image 4 wide, pixel (1, 2) starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

std::vector<Color> Texture::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    if (!CanRead("GetPixels")) return out;
    // A block of zero width or height inside the image passes this check and gives an empty list
    // without an error.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
        y + blockHeight > height_) {
        Log::Error("Texture.GetPixels: the block lies outside the image");
        return out;
    }
    out.reserve(size_t(blockWidth) * size_t(blockHeight));
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
            out.push_back(GetPixel(x + i, y + j));
    return out;
}
