/*
 * Builds one texture atlas with all the built-in sprites and answers lookups by name. Shape
 * functions give a coverage of 0 to 1 for each pixel, IconFont makes the same kind of grid from a
 * glyph, and Atlas::Put writes either one into the next free cell. The atlas is built once, by the
 * first call of Prepare, Find, White or Names, and gains no sprites afterwards. SetIconFont
 * therefore has to come before all of these.
 */
#include "platform/ui/UiSprites.h"

#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

constexpr int kAtlas = 512, kCell = 64, kPad = 2;
constexpr size_t kMaxIconFontBytes = 64u << 20;
std::string& IconFontPath() {
    static std::string path = UiSprites::kDefaultIconFont;
    return path;
}

// Coverage 0..1 of a pixel at (x, y) in cell pixels, y up, for one shape.
using Shape = std::function<float(float x, float y)>;

// The distance is negative inside a shape: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0, so an edge
// fades over one pixel.
float Edge(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float RoundedRect(float x, float y) {
    const float r = 16, half = kCell / 2.0f;
    // dx and dy tell how far the point lies outside the inner 32-pixel square. The mid-left pixel
    // (0.5, 32.5) has 15.5 and 0, so distance -0.5 and full coverage; the corner pixel (0.5, 0.5)
    // has 21.9 - 16 = 5.9 and none.
    const float dx = std::max(std::abs(x - half) - (half - r), 0.0f);
    const float dy = std::max(std::abs(y - half) - (half - r), 0.0f);
    return Edge(std::sqrt(dx * dx + dy * dy) - r);
}

float Circle(float x, float y) {
    return Edge(std::hypot(x - kCell / 2.0f, y - kCell / 2.0f) - (kCell / 2.0f - 1));
}

float Ring(float x, float y) {
    // The band is centred on radius 25 and reaches 6 to each side, from 19 to 31.
    return Edge(std::abs(std::hypot(x - kCell / 2.0f, y - kCell / 2.0f) - 25) - 6);
}

bool InStar(float x, float y, float scale = 1) {
    // Five points, the first straight up; inside when the even-odd rule says so.
    float px[10], py[10];
    // Corners alternate between the outer and inner radius every 36 degrees. Sine for x and cosine
    // for y put corner 0 at (32, 63) at full scale.
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * 3.14159265f / 5;
        const float r = (i % 2 ? 12.5f : 31) * scale;
        px[i] = kCell / 2.0f + r * std::sin(a);
        py[i] = kCell / 2.0f + r * std::cos(a);
    }
    bool in = false;
    // Each edge that crosses height y to the right of the point flips the result. A level edge
    // fails the first test, so the divisor is never zero.
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            in = !in;
    return in;
}

// The star's coverage of a pixel, 4 x 4 samples; `inner` > 0 cuts out a star
// of that scale, leaving an outline.
float StarCoverage(float x, float y, float inner) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const float px = x - 0.5f + (float(sx) + 0.5f) / 4,
                        py = y - 0.5f + (float(sy) + 0.5f) / 4;
            hits += InStar(px, py) && !(inner > 0 && InStar(px, py, inner));
        }
    return float(hits) / 16;
}

float Star(float x, float y) {
    return StarCoverage(x, y, 0);
}

// An empty star slot: the star's outline.
float StarOutline(float x, float y) {
    return StarCoverage(x, y, 0.72f);
}

// A stroke from the top left to the bottom right, for the "off" icons.
float Slash(float x, float y) {
    const float ax = 8, ay = 56, bx = 56, by = 8;
    // t is the nearest point along the stroke. Clamping it measures points beyond an end from that
    // end, which rounds it; the 3 below is half the stroke's thickness.
    const float t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                   ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                               0.0f, 1.0f);
    return Edge(std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) - 3);
}

struct IconFont {
    std::string data;
    // info points into data, so data must stay unchanged, and the object must not be copied or
    // moved, while glyphs are drawn.
    stbtt_fontinfo info{};
    bool ok = false;
    IconFont() {
        std::string why;
        ok = ReadTextFile(IconFontPath(), data, why, kMaxIconFontBytes) && !data.empty() &&
             stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(data.data()), 0) != 0;
        if (!ok) Log::Error("UI: cannot read the icon font " + IconFontPath());
    }
    // The glyph's coverage in a cell, centred, 52 pixels tall; y up.
    std::vector<float> Cell(int codePoint) const {
        std::vector<float> out(kCell * kCell, 0);
        // Without a usable font the cell stays empty, so the icons are still found by name but
        // show nothing.
        if (!ok) return out;
        const float scale = stbtt_ScaleForPixelHeight(&info, 52);
        int w = 0, h = 0, xo = 0, yo = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&info, scale, scale, codePoint, &w, &h, &xo, &yo);
        if (!bitmap) return out;
        // The glyph is centred by its bitmap's size; the offsets xo and yo are not used. A bitmap
        // wider than 64 makes ox negative, and the range test below cuts off what sticks out.
        const int ox = (kCell - w) / 2, oy = (kCell - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int cx = ox + x, cy = kCell - 1 - (oy + y); // bitmap rows run down
                if (cx >= 0 && cx < kCell && cy >= 0 && cy < kCell)
                    out[size_t(cy * kCell + cx)] = bitmap[y * w + x] / 255.0f;
            }
        stbtt_FreeBitmap(bitmap, nullptr);
        return out;
    }
};

struct Atlas {
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(kAtlas, kAtlas);
    std::map<std::string, UiSprite, std::less<>> sprites;
    UiSprite white;
    int next = 0; // cells are packed row by row

    void Put(const std::string& name, const std::vector<float>& coverage, float border = 0) {
        // Seven cells of 66 pixels fit across and seven down, so next must stay below 49 here.
        // Cell 8 lands in column 1, row 1, at (68, 68).
        const int perRow = kAtlas / (kCell + kPad);
        const int x0 = (next % perRow) * (kCell + kPad) + kPad,
                  y0 = (next / perRow) * (kCell + kPad) + kPad;
        ++next;
        auto& px = texture->data();
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const size_t i = (size_t(y0 + y) * kAtlas + size_t(x0 + x)) * 4;
                // The colour stays white and the coverage goes into alpha, so a sprite takes on
                // whatever colour it is multiplied by.
                px[i] = px[i + 1] = px[i + 2] = 255;
                px[i + 3] = uint8_t(
                    std::lround(std::clamp(coverage[size_t(y * kCell + x)], 0.0f, 1.0f) * 255));
            }
        sprites[name] = {texture, {float(x0), float(y0), float(kCell), float(kCell)}, border};
    }
    void Put(const std::string& name, const Shape& shape, float border = 0) {
        std::vector<float> c(kCell * kCell);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                c[size_t(y * kCell + x)] = shape(float(x) + 0.5f, float(y) + 0.5f);
        Put(name, c, border);
    }

    Atlas() {
        Put("White", [](float, float) { return 1.0f; });
        // Sample the middle of the white cell only, so filtering never reaches its edge.
        white = sprites["White"];
        white.rect = {white.rect.x + 16, white.rect.y + 16, 32, 32};
        sprites["White"] = white;
        Put("RoundedRect", RoundedRect, 16);
        Put("Circle", Circle);
        Put("Ring", Ring);
        Put("Star", Star);
        Put("StarOutline", StarOutline);
        const IconFont font;
        auto withSlash = [](std::vector<float> c) {
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    float& v = c[size_t(y * kCell + x)];
                    v = std::max(v, Slash(float(x) + 0.5f, float(y) + 0.5f));
                }
            return c;
        };
        // A font set through SetIconFont must hold its glyphs at the code points used here.
        Put("Icon/Gear", font.Cell(0xf013));
        Put("Icon/SoundOn", font.Cell(0xf028));
        Put("Icon/SoundOff", withSlash(font.Cell(0xf026)));
        Put("Icon/VibrationOn", font.Cell(0xf10b));
        Put("Icon/VibrationOff", withSlash(font.Cell(0xf10b)));
        Put("Icon/MusicOn", font.Cell(0xf001));
        Put("Icon/MusicOff", withSlash(font.Cell(0xf001)));
        Put("Icon/Hand", font.Cell(0xf25a));
        Put("Icon/Coin", font.Cell(0xf192));
        Put("Icon/Arrow", font.Cell(0xf061));
        Put("Icon/Restart", font.Cell(0xf01e));
        Put("Icon/Star", font.Cell(0xf005));
        Put("Icon/Check", font.Cell(0xf00c));
        Put("Icon/Lock", font.Cell(0xf023));
        Put("Icon/Close", font.Cell(0xf00d));
        Put("Icon/Map", font.Cell(0xf279));
        Put("Icon/Cart", font.Cell(0xf07a));
        Put("Icon/Calendar", font.Cell(0xf073));
        Put("Icon/Bolt", font.Cell(0xf0e7));
        texture->Apply();
    }
};

Atlas& TheAtlas() {
    static Atlas atlas;
    return atlas;
}

} // namespace

// The renderer uploads images top row first, so v runs down the image.
float UiSprite::U(float x) const {
    return x / float(texture->width());
}

float UiSprite::V(float y) const {
    return 1 - y / float(texture->height());
}

void UiSprite::Uv(float& u0, float& v0, float& u1, float& v1) const {
    // v runs down while y runs up, so v0 is the larger: the white patch, y 18 to 50, gives v0
    // 0.965 and v1 0.902.
    u0 = U(rect.x);
    v0 = V(rect.y);
    u1 = U(rect.x + rect.width);
    v1 = V(rect.y + rect.height);
}

void UiSprites::SetIconFont(std::string path) {
    IconFontPath() = std::move(path);
}

void UiSprites::Prepare() {
    TheAtlas();
}

const UiSprite* UiSprites::Find(std::string_view name) {
    Atlas& a = TheAtlas();
    auto it = a.sprites.find(name);
    // The map gains no entries after construction, so the pointer stays valid as long as the atlas
    // lives.
    if (it != a.sprites.end()) return &it->second;
    static std::set<std::string, std::less<>> reported;
    // The insertion succeeds only the first time a name is missing, so a lookup repeated every
    // frame logs one line.
    if (reported.insert(std::string(name)).second)
        Log::Error("UI: there is no sprite named \"" + std::string(name) + "\"");
    return nullptr;
}

const UiSprite& UiSprites::White() {
    return TheAtlas().white;
}

std::vector<std::string> UiSprites::Names() {
    std::vector<std::string> out;
    // The map is ordered by name, so the list comes out sorted rather than in atlas order.
    for (auto& [name, s] : TheAtlas().sprites)
        out.push_back(name);
    return out;
}
