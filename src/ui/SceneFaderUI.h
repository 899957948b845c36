// The full-screen cover that hides level changes: opaque at once when a level
// starts loading, faded away over `fadeTime` once it has loaded (or failed to).
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace Kestrel::UI {

class SceneFaderUI : public Behaviour {
public:
    float fadeTime = 0.5f; // designer-set: seconds of the fade that uncovers a level
    Ref<Image> fadeImage;  // the cover, the Image on this object

    void fields(FieldVisitor& v) override;

    // Covers the screen at once (alpha 1, colour kept); a fade still running stops.
    void FadeSilent();
    // Uncovers the screen over `fadeTime`.
    void FadeOut();
    void OnLevelStartLoading(int levelNumber);
    void OnLevelLoaded(int levelNumber);

protected:
    void OnCreate() override;
    // Covers the screen and follows the level events.
    void OnStart() override;

private:
    Tween fade_;
};

} // namespace Kestrel::UI
