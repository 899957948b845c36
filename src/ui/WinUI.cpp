/*
 * Adds a continue button, particle effects and a sound to the shared end screen, with each
 * override running its base version first.
 */
#include "ui/WinUI.h"

#include "flow/GameC.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace Kestrel::UI {

void WinUI::fields(FieldVisitor& v) {
    BaseEndScreenUI::fields(v);
    v("continueButton", continueButton);
    v("effects", effects);
}

void WinUI::Init() {
    BaseEndScreenUI::Init();
    // A missing button is logged as an error, and the screen carries on without a click handler.
    if (Button* button = continueButton.get())
        button->onClick.Add([this] { OnContinueButtonClicked(); }, this);
    else
        Log::Error("WinUI on '" + object().name + "': no continueButton", this);
}

void WinUI::Show() {
    BaseEndScreenUI::Show();
    SetButtonInteractible(continueButton.get(), true);
    for (const Ref<ParticleSystem>& effect : effects)
        if (ParticleSystem* ps = effect.get()) ps->Play();
    Audio::PlayEffect(SoundEffect::Win);
}

void WinUI::Hide() {
    BaseEndScreenUI::Hide();
    SetButtonInteractible(continueButton.get(), false);
}

void WinUI::OnContinueButtonClicked() {
    // Hiding first means the button is already disabled when the next level is requested.
    Hide();
    if (GameC* game = GameC::Instance()) game->NextLevel();
}

} // namespace Kestrel::UI
