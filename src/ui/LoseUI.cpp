/*
 * Runs the card for a lost level, with a restart and an optional paid second chance. Show turns
 * the restart on and works out the offer afresh from SecondChance and the saved coins. Both
 * buttons lead to Hide, but a second chance does so only once SecondChance has accepted it.
 */
#include "ui/LoseUI.h"

#include "flow/GameC.h"
#include "flow/SecondChance.h"
#include "kit/SLS.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

#include <string>

namespace Kestrel::UI {

void LoseUI::fields(FieldVisitor& v) {
    BaseEndScreenUI::fields(v);
    v("restartButton", restartButton);
    v("secondChanceButton", secondChanceButton);
    v("secondChanceCostText", secondChanceCostText);
    v("secondChanceCost", secondChanceCost);
    v("secondChanceArrows", secondChanceArrows);
    v("costColor", costColor);
    v("tooFewColor", tooFewColor);
}

void LoseUI::Init() {
    BaseEndScreenUI::Init();
    if (Button* button = restartButton.get())
        button->onClick.Add([this] { OnRestartButtonClicked(); }, this);
    else
        Log::Error("LoseUI on '" + object().name + "': no restartButton", this);
    // A missing second chance button is no error, as the offer is optional.
    if (Button* button = secondChanceButton.get())
        button->onClick.Add([this] { OnSecondChanceClicked(); }, this);
}

void LoseUI::Show() {
    BaseEndScreenUI::Show();
    SetButtonInteractible(restartButton.get(), true);
    ShowOffer();
    Audio::PlayEffect(SoundEffect::Lose);
}

void LoseUI::ShowOffer() {
    Button* button = secondChanceButton.get();
    if (!button) return;
    const bool offered = SecondChance::Offered();
    SaveLoadData* data = SLS::Data();
    // Having exactly the price is enough; without save data the offer counts as too dear.
    const bool affordable = data && data->Game.Coins.Value() >= secondChanceCost;
    button->object().SetActive(offered);
    // Whether the offer stands decides if the button is seen, and the coins only whether it can be
    // pressed, so a player short of coins still sees the price.
    SetButtonInteractible(button, offered && affordable);
    if (Text* cost = secondChanceCostText.get()) {
        cost->SetText(std::to_string(secondChanceCost));
        cost->color = affordable ? costColor : tooFewColor;
    }
}

void LoseUI::OnSecondChanceClicked() {
    // When the offer is refused the card stays up, leaving the restart within reach.
    if (!SecondChance::Take(secondChanceCost, secondChanceArrows)) return;
    Hide();
}

void LoseUI::Hide() {
    BaseEndScreenUI::Hide();
    SetButtonInteractible(restartButton.get(), false);
    SetButtonInteractible(secondChanceButton.get(), false);
}

void LoseUI::OnRestartButtonClicked() {
    Hide();
    if (GameC* game = GameC::Instance()) game->RestartLevel();
}

} // namespace Kestrel::UI
