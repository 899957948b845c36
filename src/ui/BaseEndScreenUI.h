// An end screen that fades in and out through the canvas group on its own
// object: shown at the end of a level, hidden when its button is pressed.
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "ui/BaseUIBehaviour.h"

namespace Kestrel::UI {

class BaseEndScreenUI : public BaseUIBehaviour {
public:
    float fadeTime = 0.5f;        // designer-set: seconds of the fade in and of the fade out
    Ref<CanvasGroup> canvasGroup; // found on creation on the screen's own object

    void fields(FieldVisitor& v) override;

    // Content on, then a fade to full opacity over `fadeTime`.
    void Show() override;
    // A fade to transparent over `fadeTime`; the content goes off when it ends.
    void Hide() override;

protected:
    void OnCreate() override;
    // Hides (when `hideOnInit`), then makes the screen transparent at once.
    void Init() override;

private:
    // Starts a fade to `alpha`; a fade still running is stopped first, so that
    // a screen shown while it fades out is not switched off by the old fade.
    Tween Fade(float alpha);
    Tween fade_;
};

} // namespace Kestrel::UI
