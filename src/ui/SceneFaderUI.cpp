#include "ui/SceneFaderUI.h"

#include "flow/GameC.h"
#include "kit/Extensions.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiTweens.h"

namespace Kestrel::UI {

void SceneFaderUI::fields(FieldVisitor& v) {
    v("fadeTime", fadeTime);
}

void SceneFaderUI::OnCreate() {
    fadeImage = object().GetBehaviour<Image>();
    if (!fadeImage)
        Log::Error("SceneFaderUI on '" + object().name + "': no Image on its object", this);
}

void SceneFaderUI::OnStart() {
    FadeSilent();
    if (GameC* game = GameC::Instance()) {
        game->OnLevelStartLoading.Add([this](int n) { OnLevelStartLoading(n); }, this);
        game->OnLevelLoaded.Add([this](int n) { OnLevelLoaded(n); }, this);
        // A level that did not load uncovers the card that says so.
        game->OnLevelLoadFailed.Add([this](std::string) { FadeOut(); }, this);
    }
}

void SceneFaderUI::FadeSilent() {
    // A fade still running would carry on lowering the alpha under the cover.
    fade_.Kill();
    if (Image* image = fadeImage.get()) image->color = Extensions::WithAlpha(image->color, 1);
}

void SceneFaderUI::FadeOut() {
    fade_.Kill();
    // The handle is kept so that a level load during the fade can stop it.
    if (Image* image = fadeImage.get()) fade_ = UiTweens::FadeGraphic(*image, 0, fadeTime);
}

void SceneFaderUI::OnLevelStartLoading(int) {
    FadeSilent();
}

void SceneFaderUI::OnLevelLoaded(int) {
    FadeOut();
}

} // namespace Kestrel::UI
