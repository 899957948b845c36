#include "platform/render/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/TextFile.h"

namespace {

constexpr int kFirst = 32, kCount = 224;
// Even the largest system fonts (whole CJK sets) stay below this.
constexpr size_t kMaxFontBytes = 64u << 20;

// The next code point of UTF-8 text; anything outside Latin-1 (or broken) is '?'.
int NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    int cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return extra == 0 ? '?' : cp;
}

int GlyphIndex(int cp) {
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return cp - kFirst;
}

} // namespace

bool FontAtlas::Load(const std::string& path, std::string* error) {
    // Read in one go: a byte at a time through a stream took longer than the baking.
    std::string file, why;
    if (!ReadTextFile(path, file, why, kMaxFontBytes)) {
        if (error) *error = "cannot open the font " + path + ": " + why;
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    std::vector<uint8_t> pixels(kSize * kSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    if (file.empty() || stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
        stbtt_BakeFontBitmap(data, 0, kPixelHeight, pixels.data(), kSize, kSize, kFirst, kCount,
                             baked.data()) == 0) {
        if (error) *error = "the font " + path + " is not a TrueType font that fits the atlas";
        return false;
    }
    glyphs_.clear();
    for (const stbtt_bakedchar& b : baked)
        glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
    pixels_ = std::move(pixels);
    return true;
}

float FontAtlas::LineWidth(std::string_view s) const {
    float w = 0;
    for (size_t i = 0; i < s.size();)
        w += glyphs_[static_cast<size_t>(GlyphIndex(NextCodePoint(s, i)))].xadvance;
    return w;
}

void FontAtlas::Layout(std::string_view s, float x, std::vector<Quad>& out) const {
    const float inv = 1.0f / kSize;
    for (size_t i = 0; i < s.size();) {
        const Baked& g = glyphs_[static_cast<size_t>(GlyphIndex(NextCodePoint(s, i)))];
        if (g.x1 > g.x0) {
            // The atlas has y down; font pixels here have y up.
            float x0 = x + g.xoff, y0 = -g.yoff;
            out.push_back({x0, y0 - (g.y1 - g.y0), x0 + (g.x1 - g.x0), y0, g.x0 * inv, g.y1 * inv,
                           g.x1 * inv, g.y0 * inv});
        }
        x += g.xadvance;
    }
}
