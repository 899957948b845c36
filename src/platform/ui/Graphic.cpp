/*
 * Turns images into textured quads and triangles for the UI draw list. Populate resolves the
 * sprite and the final colour, then picks a path by image type. Sliced images compute their own
 * texture coordinates; the other paths share a Mapper that ties the full rectangle to the whole
 * sprite. A partial fill therefore crops the picture instead of squeezing it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>

RectTransform* Graphic::rectTransform() const {
    return object().GetBehaviour<RectTransform>();
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

void Graphic::fields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

namespace {

constexpr float kPi = 3.14159265f;

// Maps points of the rectangle to texture coordinates of the sprite.
struct Mapper {
    UiRect rect;
    float u0, v0, u1, v1;
    UiVertex At(float x, float y, Color c) const {
        // A rectangle without width or height takes the first texture edge instead of dividing by
        // zero.
        const float tx = rect.width > 0 ? (x - rect.x) / rect.width : 0;
        const float ty = rect.height > 0 ? (y - rect.y) / rect.height : 0;
        return {x, y, u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty, c};
    }
};

void Quad(UiDrawList& list, const std::shared_ptr<const Texture>& tex, const Mapper& m, float x0,
          float y0, float x1, float y1, Color c) {
    if (x1 <= x0 || y1 <= y0) return;
    list.AddQuad(tex, m.At(x0, y0, c), m.At(x1, y0, c), m.At(x1, y1, c), m.At(x0, y1, c));
}

// Nine pieces: corners keep their size (`border` texture pixels drawn at
// `scale` screen pixels each), edges stretch one way, the middle both.
void Sliced(UiDrawList& list, const UiSprite& s, const UiRect& r, float scale, Color c) {
    const float b = s.border;
    // Half the rectangle is the limit, so opposite corners meet but never overlap: a border of 20
    // at scale 2 wants 40 pixels, but in a rectangle 60 wide it gets 30 and the middle column
    // vanishes.
    const float bx = std::min(b * scale, r.width / 2), by = std::min(b * scale, r.height / 2);
    const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    const float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
    // The texture is cut at the full border even when the drawn corner was limited above, so a
    // small corner is squashed rather than cropped.
    const float us[4] = {s.U(s.rect.x), s.U(s.rect.x + b), s.U(s.rect.x + s.rect.width - b),
                         s.U(s.rect.x + s.rect.width)};
    const float vs[4] = {s.V(s.rect.y), s.V(s.rect.y + b), s.V(s.rect.y + s.rect.height - b),
                         s.V(s.rect.y + s.rect.height)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            list.AddQuad(s.texture, {xs[i], ys[j], us[i], vs[j], c},
                         {xs[i + 1], ys[j], us[i + 1], vs[j], c},
                         {xs[i + 1], ys[j + 1], us[i + 1], vs[j + 1], c},
                         {xs[i], ys[j + 1], us[i], vs[j + 1], c});
        }
}

// A pie of the rectangle from the origin's direction, `amount` of a full turn.
void Radial(UiDrawList& list, const std::shared_ptr<const Texture>& tex, const Mapper& m,
            float amount, int origin, bool clockwise, Color c) {
    const UiRect& r = m.rect;
    // Origin 0 gives pi (down), 1 gives pi/2 (right), 2 gives 0 (up) and 3 gives -pi/2 (left). The
    // double modulo wraps negative origins too: -1 becomes 3.
    const float start = kPi - float((origin % 4 + 4) % 4) * kPi / 2; // bottom, right, top, left
    const float sweep = amount * 2 * kPi;
    // Angles (clockwise from up) where the pie edge is sampled: both ends and
    // every rectangle corner in between, so each slice lies on one side.
    std::vector<float> ts{0, sweep};
    // The range of k covers a full turn either way from each of the four starts; the test on t
    // keeps the corners inside the sweep. A quarter clockwise from the top has start 0 and sweep
    // pi/2, so only the corner at pi/4 is added and the pie becomes two triangles.
    for (int k = -8; k < 16; ++k) {
        const float corner = kPi / 4 + float(k) * kPi / 2;
        const float t = clockwise ? corner - start : start - corner;
        if (t > 0 && t < sweep) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    auto edge = [&](float t) {
        const float a = clockwise ? start + t : start - t;
        const float dx = std::sin(a), dy = std::cos(a);
        // Dividing by the larger component pushes the direction out to the border of a square: at
        // pi/4 both are about 0.707, k is 1.414 and the point is the top right corner. Stretching
        // that square to the rectangle keeps a quarter turn at a quarter of the area whatever the
        // proportions.
        const float k = 1 / std::max(std::abs(dx), std::abs(dy));
        return m.At(r.x + r.width * (0.5f + 0.5f * dx * k), r.y + r.height * (0.5f + 0.5f * dy * k),
                    c);
    };
    const UiVertex centre = m.At(r.x + r.width / 2, r.y + r.height / 2, c);
    for (size_t i = 0; i + 1 < ts.size(); ++i)
        if (ts[i + 1] > ts[i]) list.AddTriangle(tex, centre, edge(ts[i]), edge(ts[i + 1]));
}

} // namespace

void Image::Populate(UiDrawList& list, const UiDrawContext& ctx) const {
    const UiSprite* s = sprite.empty() ? &UiSprites::White() : UiSprites::Find(sprite);
    // An unknown name falls back to the white sprite, so the image still draws as a plain colour.
    if (!s) s = &UiSprites::White();
    const Color c = DrawColor(ctx.alpha);
    const UiRect& r = ctx.rect;
    // A sliced image whose sprite has no border goes on to the plain quad below.
    if (type == ImageType::Sliced && s->border > 0) return Sliced(list, *s, r, ctx.scale, c);
    Mapper m{r, 0, 0, 0, 0};
    s->Uv(m.u0, m.v0, m.u1, m.v1);
    if (type != ImageType::Filled)
        return Quad(list, s->texture, m, r.x, r.y, r.x + r.width, r.y + r.height, c);
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // Only 1 selects the far side; other values fill from the near one. With width 200, amount
        // 0.25 and origin 1 the quad covers 150 to 200 from the left edge.
        if (fillOrigin == 1)
            return Quad(list, s->texture, m, r.x + r.width * (1 - f), r.y, r.x + r.width,
                        r.y + r.height, c);
        return Quad(list, s->texture, m, r.x, r.y, r.x + r.width * f, r.y + r.height, c);
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            return Quad(list, s->texture, m, r.x, r.y + r.height * (1 - f), r.x + r.width,
                        r.y + r.height, c);
        return Quad(list, s->texture, m, r.x, r.y, r.x + r.width, r.y + r.height * f, c);
    case FillMethod::Radial360:
        return Radial(list, s->texture, m, f, fillOrigin, fillClockwise, c);
    }
}

void Image::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v("sprite", sprite);
    v("imageType", type); // "type" names the behaviour in scene files
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
}
