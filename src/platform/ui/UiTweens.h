// Tweens of UI values on top of the generic Tweens::To; each tween targets
// the behaviour it changes and starts from its value at the start.
#pragma once

#include "platform/tween/Tween.h"

class CanvasGroup;
class Graphic;
class Image;

namespace UiTweens {
Tween Fade(CanvasGroup& group, float to, float duration);
Tween FadeGraphic(Graphic& graphic, float to, float duration);
Tween ColorTo(Graphic& graphic, Color to, float duration);
Tween Fill(Image& image, float to, float duration);
} // namespace UiTweens
