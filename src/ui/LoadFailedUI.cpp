/*
 * Brings up a two-button card when GameC reports a failed load. Init leaves both buttons off and
 * subscribes to that event; Show and Hide then switch the buttons together with the card. Either
 * button hides the card and asks GameC for another load.
 */
#include "ui/LoadFailedUI.h"

#include "flow/GameC.h"
#include "platform/core/Log.h"

namespace Kestrel::UI {

void LoadFailedUI::fields(FieldVisitor& v) {
    BaseEndScreenUI::fields(v);
    v("retryButton", retryButton);
    v("nextButton", nextButton);
}

void LoadFailedUI::Init() {
    BaseEndScreenUI::Init();
    // The buttons start off, so neither takes a press before the card has been shown.
    SetButtonInteractible(retryButton.get(), false);
    SetButtonInteractible(nextButton.get(), false);
    if (Button* button = retryButton.get())
        button->onClick.Add([this] { Retry(); }, this);
    else
        Log::Error("LoadFailedUI on '" + object().name + "': no retryButton", this);
    if (Button* button = nextButton.get())
        button->onClick.Add([this] { Next(); }, this);
    else
        Log::Error("LoadFailedUI on '" + object().name + "': no nextButton", this);
    if (GameC* game = GameC::Instance())
        game->OnLevelLoadFailed.Add([this](std::string) { Show(); }, this);
}

void LoadFailedUI::Show() {
    BaseEndScreenUI::Show();
    SetButtonInteractible(retryButton.get(), true);
    SetButtonInteractible(nextButton.get(), true);
}

void LoadFailedUI::Hide() {
    BaseEndScreenUI::Hide();
    SetButtonInteractible(retryButton.get(), false);
    SetButtonInteractible(nextButton.get(), false);
}

void LoadFailedUI::Retry() {
    // The card is hidden before the load is asked for, so that a failure reported during the call
    // can show it again without this Hide undoing it.
    Hide();
    if (GameC* game = GameC::Instance()) game->RestartLevel();
}

void LoadFailedUI::Next() {
    Hide();
    if (GameC* game = GameC::Instance()) game->NextLevel();
}

} // namespace Kestrel::UI
