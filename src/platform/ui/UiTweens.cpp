/*
 * Builds tweens over single UI values by handing Tweens::To a getter, a setter, the end value and
 * the duration. The four functions share this shape and differ in the member they touch and in
 * what the getter answers once its target is gone.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

// Each tween reaches its behaviour through a Ref, so a destroyed one is left alone.
Tween UiTweens::Fade(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> g(group);
    // The getter has to return a number even without a target, so it falls back to 0.
    return Tweens::To(
        group, [g] { return g ? g->alpha : 0.0f; },
        [g](float a) {
            if (g) g->alpha = a;
        },
        to, duration);
}

Tween UiTweens::FadeGraphic(Graphic& graphic, float to, float duration) {
    Ref<Graphic> g(graphic);
    return Tweens::To(
        graphic, [g] { return g ? g->color.a : 0.0f; },
        [g](float a) {
            if (g) g->color.a = a;
        },
        to, duration);
}

Tween UiTweens::ColorTo(Graphic& graphic, Color to, float duration) {
    Ref<Graphic> g(graphic);
    return Tweens::To(
        graphic, [g] { return g ? g->color : Color::clear(); },
        [g](Color c) {
            // Replaces the whole colour, alpha included, so a FadeGraphic running on the same
            // graphic would write the same alpha.
            if (g) g->color = c;
        },
        to, duration);
}

Tween UiTweens::Fill(Image& image, float to, float duration) {
    Ref<Image> i(image);
    return Tweens::To(
        image, [i] { return i ? i->fillAmount : 0.0f; },
        [i](float f) {
            if (i) i->fillAmount = f;
        },
        to, duration);
}
