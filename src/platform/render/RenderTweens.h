// Tweens of rendering values on top of the generic Tweens::To; each tween
// targets the renderer it changes and starts from its value at the start.
#pragma once

#include "platform/tween/Tween.h"

class MeshRenderer;

namespace RenderTweens {
// The renderer's material colour, alpha included.
Tween MaterialColor(MeshRenderer& renderer, Color to, float duration);
} // namespace RenderTweens
