/*
 * Lays out strings in lines and draws them as textured quads from one shared font atlas.
 * ComputeLayout splits or wraps the text, picks the size and places each baseline; Populate and
 * CaretRect both build on it, so the caret agrees with the drawn glyphs when given the same
 * rectangle and scale. Font pixels become screen pixels through Layout::scale, and y runs up.
 * Outside a canvas, the element copies its values to a TextLabel instead.
 */
#include "platform/ui/Text.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Render.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Of a line's height, the part above the baseline.
constexpr float kAscent = 0.79f;

// The renderer's font atlas, with a white texture whose alpha is the coverage.
struct UiFont {
    FontAtlas atlas;
    std::shared_ptr<Texture> texture;
    UiFont() {
        std::string error;
        // On failure the texture stays null, which Populate takes as the sign to draw nothing, and
        // the atlas stays unloaded, which makes ComputeLayout return no lines.
        if (!atlas.Load(kFontPath, &error)) {
            Log::Error("UI: " + error + "; UI text is not drawn");
            return;
        }
        texture = std::make_shared<Texture>(FontAtlas::kSize, FontAtlas::kSize, Color::white());
        auto& px = texture->data();
        // The atlas runs top down and images bottom up; the upload turns it
        // back, so the atlas's texture coordinates hold.
        const size_t n = FontAtlas::kSize;
        for (size_t y = 0; y < n; ++y)
            for (size_t x = 0; x < n; ++x)
                px[((n - 1 - y) * n + x) * 4 + 3] = atlas.pixels()[y * n + x];
        texture->Apply();
    }
};

const UiFont& Font() {
    // Built on the first call and kept until the program ends. Initialisation of a local static is
    // thread-safe, so a second caller waits for the first to finish.
    static UiFont font;
    return font;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Returns at least one line: an empty text gives one empty line, and "a\n" gives "a" and an
    // empty line.
    for (;;) {
        size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// Greedy word wrap at `width` font pixels; a word longer than a line stays whole.
std::vector<std::string> Wrap(const FontAtlas& font, const std::string& text, float width) {
    std::vector<std::string> out;
    for (const std::string& para : SplitLines(text)) {
        std::string line;
        size_t i = 0;
        bool any = false;
        // The test includes i == size, so an empty paragraph still passes once and keeps its blank
        // line, and a trailing space yields a last empty word.
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? sp : sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // An empty line accepts any word, which is how an overlong word stays whole. It also
            // drops leading spaces, since no separator is added to an empty line.
            if (!line.empty() && font.LineWidth(candidate) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            any = true;
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        if (any) out.push_back(line);
    }
    return out;
}

int Column(TextAlign a) {
    // Relies on TextAlign listing its values row by row, three to a row: MiddleRight is 5, so
    // column 2 and row 1.
    return int(a) % 3;
}
int Row(TextAlign a) {
    return int(a) / 3;
}

} // namespace

Text::Layout Text::ComputeLayout(const UiRect& rect, float canvasScale) const {
    const FontAtlas& font = Font().atlas;
    Layout out;
    if (!font.loaded()) return out;
    // Overwrites the size, scale and lines in `out` and tells whether they fit, so the last size
    // tried is the one that stays.
    auto arrange = [&](float size) {
        out.size = size;
        out.scale = size * canvasScale / FontAtlas::kPixelHeight;
        const float maxWidth = out.scale > 0 ? rect.width / out.scale : 0;
        out.lines = wrap ? Wrap(font, text, maxWidth) : SplitLines(text);
        float widest = 0;
        for (const std::string& l : out.lines)
            widest = std::max(widest, font.LineWidth(l) * out.scale);
        const float height = float(out.lines.size()) * size * canvasScale;
        // Half a pixel of slack keeps rounding in the widths from rejecting a text that just fits.
        return widest <= rect.width + 0.5f && height <= rect.height + 0.5f;
    };
    if (bestFit) {
        // Each try wraps the text anew, because a smaller size puts more words on a line. From
        // 12.5 with minSize 10 the sizes are 12.5, 11.5, 10.5 and 10; the last is kept even if the
        // text still overflows.
        float size = fontSize;
        while (!arrange(size) && size > minSize)
            size = std::max(minSize, size - 1);
    } else {
        arrange(fontSize);
    }
    const float lineHeight = out.size * canvasScale;
    const float block = float(out.lines.size()) * lineHeight;
    const int row = Row(alignment), col = Column(alignment);
    // The top edge of the block of lines. For a middle row in a rectangle from 0 to 100 with two
    // lines of 20, it is 50 + 20 = 70, and the baselines fall at 54.2 and 34.2.
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + rect.height / 2 + block / 2
                                 : rect.y + block;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        const float w = font.LineWidth(out.lines[i]) * out.scale;
        out.lineX.push_back(col == 0   ? rect.x
                            : col == 1 ? rect.x + (rect.width - w) / 2
                                       : rect.x + rect.width - w);
        out.baseline.push_back(top - float(i) * lineHeight - kAscent * lineHeight);
    }
    return out;
}

UiRect Text::CaretRect(const UiRect& rect, float canvasScale) const {
    const Layout l = ComputeLayout(rect, canvasScale);
    const float lineHeight = (l.size > 0 ? l.size : fontSize) * canvasScale;
    // This happens only when the font is not loaded, since even an empty text has one line. The
    // caret then uses fontSize and the alignment alone.
    if (l.lines.empty()) {
        const int col = Column(alignment);
        const float x = col == 0   ? rect.x
                        : col == 1 ? rect.x + rect.width / 2
                                   : rect.x + rect.width;
        return {x, rect.center().y - lineHeight / 2, 0, lineHeight};
    }
    const float x = l.lineX.back() + Font().atlas.LineWidth(l.lines.back()) * l.scale;
    // Goes down from the baseline by the remaining 0.21 of the line height: baseline 34.2 with
    // lines of 20 gives a bottom of 30.
    const float bottom = l.baseline.back() - (1 - kAscent) * lineHeight;
    return {x, bottom, 0, lineHeight};
}

void Text::Populate(UiDrawList& list, const UiDrawContext& ctx) const {
    const UiFont& font = Font();
    if (!font.texture || text.empty()) return;
    const Layout l = ComputeLayout(ctx.rect, ctx.scale);
    const Color c = DrawColor(ctx.alpha);
    std::vector<FontAtlas::Quad> quads;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        quads.clear();
        // The quads come out in font pixels from a pen at 0; the loop below scales them and then
        // moves them to the line's start and baseline.
        font.atlas.Layout(l.lines[i], 0, quads);
        const float ox = l.lineX[i], oy = l.baseline[i], s = l.scale;
        for (const FontAtlas::Quad& q : quads)
            list.AddQuad(font.texture, {ox + q.x0 * s, oy + q.y0 * s, q.u0, q.v0, c},
                         {ox + q.x1 * s, oy + q.y0 * s, q.u1, q.v0, c},
                         {ox + q.x1 * s, oy + q.y1 * s, q.u1, q.v1, c},
                         {ox + q.x0 * s, oy + q.y1 * s, q.u0, q.v1, c});
    }
}

void Text::PrepareFont() {
    Font();
}

void Text::OnEnable() {
    // Brings the label up to date at once instead of at the next late update.
    OnLateUpdate();
}

// Outside a canvas the text is a label of the 3D scene.
void Text::OnLateUpdate() {
    if (object().GetBehaviourInParent<Canvas>(true)) return;
    TextLabel* label = object().GetBehaviour<TextLabel>();
    if (!label) label = object().AddBehaviour<TextLabel>();
    // These values are written again at every late update, so a change made directly on the label
    // does not last; change this element instead.
    label->text = text;
    label->color = DrawColor(1);
    label->fontSize = fontSize;
    const int col = Column(alignment);
    label->alignment = col == 0   ? TextAlignment::Left
                       : col == 1 ? TextAlignment::Center
                                  : TextAlignment::Right;
}

void Text::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
    v("bestFit", bestFit);
    v("minSize", minSize);
}
