/*
 * Fades an end screen in and out, with one stored tween shared by Show and Hide.
 */
#include "ui/BaseEndScreenUI.h"

#include "platform/core/Log.h"
#include "platform/ui/UiTweens.h"

namespace Kestrel::UI {

void BaseEndScreenUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("fadeTime", fadeTime);
}

void BaseEndScreenUI::OnCreate() {
    canvasGroup = object().GetBehaviour<CanvasGroup>();
    if (!canvasGroup)
        Log::Error("end screen '" + object().name + "' has no CanvasGroup on its object", this);
}

void BaseEndScreenUI::Init() {
    if (hideOnInit) Hide();
    // Done without `hideOnInit` too, so content left on stays unseen until Show.
    if (CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
}

void BaseEndScreenUI::Show() {
    if (SceneObject* c = content.get()) c->SetActive(true);
    Fade(1);
}

void BaseEndScreenUI::Hide() {
    Ref<SceneObject> shown = content;
    // With no group there is no fade whose end could switch the content off, so it goes off now.
    if (!canvasGroup) {
        if (SceneObject* c = shown.get()) c->SetActive(false);
        return;
    }
    // Captures the reference, not `this`.
    Fade(0).OnComplete([shown] {
        if (SceneObject* c = shown.get()) c->SetActive(false);
    });
}

Tween BaseEndScreenUI::Fade(float alpha) {
    fade_.Kill();
    CanvasGroup* group = canvasGroup.get();
    if (!group) return {};
    fade_ = UiTweens::Fade(*group, alpha, fadeTime);
    return fade_;
}

} // namespace Kestrel::UI
