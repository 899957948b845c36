/*
 * Builds a colour tween by giving Tweens::To a getter and a setter on the renderer's material.
 */
#include "platform/render/RenderTweens.h"

#include "platform/render/Render.h"

Tween RenderTweens::MaterialColor(MeshRenderer& renderer, Color to, float duration) {
    MeshRenderer* r = &renderer;
    return Tweens::To(
        renderer, [r] { return r->material().color; }, [r](Color c) { r->SetColor(c); }, to,
        duration);
}
