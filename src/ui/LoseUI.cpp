/*
 * Adds a restart button and a sound to the base end screen. Show switches the button on and Hide
 * switches it off; a click hides the screen and then asks the game controller to restart the
 * level.
 */
#include "ui/LoseUI.h"

#include "flow/GameC.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace Kestrel::UI {

void LoseUI::fields(FieldVisitor& v) {
    BaseEndScreenUI::fields(v);
    v("restartButton", restartButton);
}

void LoseUI::Init() {
    BaseEndScreenUI::Init();
    if (Button* button = restartButton.get())
        button->onClick.Add([this] { OnRestartButtonClicked(); }, this);
    else
        Log::Error("LoseUI on '" + object().name + "': no restartButton", this);
}

void LoseUI::Show() {
    BaseEndScreenUI::Show();
    SetButtonInteractible(restartButton.get(), true);
    Audio::PlayEffect(SoundEffect::Lose);
}

void LoseUI::Hide() {
    BaseEndScreenUI::Hide();
    SetButtonInteractible(restartButton.get(), false);
}

void LoseUI::OnRestartButtonClicked() {
    // Hiding comes first, so the button is already off when the restart begins.
    Hide();
    if (GameC* game = GameC::Instance()) game->RestartLevel();
}

} // namespace Kestrel::UI
