/*
 * Waits for the game controller's init event, then subscribes to its level-end event and shows one
 * of two end screens according to the result. The steps are chained: without a controller at
 * start, Init is not hooked up and no level end reaches this class by itself.
 */
#include "ui/MenuUI.h"

#include "flow/GameC.h"
#include "platform/core/Log.h"
#include "ui/CoinsUI.h"
#include "ui/LevelUI.h"
#include "ui/LoseUI.h"
#include "ui/SettingsUI.h"
#include "ui/WinUI.h"

namespace Kestrel::UI {

void MenuUI::fields(FieldVisitor& v) {
    v("settingsUI", settingsUI);
    v("winUI", winUI);
    v("loseUI", loseUI);
    v("levelUI", levelUI);
    v("coinsUI", coinsUI);
    v("tutorialPanel", tutorialPanel);
    v("perfectPanel", perfectPanel);
    v("bonusPanel", bonusPanel);
    v("joystick", joystick);
}

void MenuUI::OnStart() {
    if (GameC* game = GameC::Instance()) game->OnInitComplite.Add([this] { Init(); }, this);
}

void MenuUI::Init() {
    if (GameC* game = GameC::Instance())
        game->OnLevelEnd.Add([this](bool playerWon) { OnLevelEnd(playerWon); }, this);
}

void MenuUI::OnLevelEnd(bool playerWon) {
    if (playerWon) {
        // A missing screen is logged and nothing is shown in its place, so the level then ends
        // without a panel.
        if (WinUI* win = winUI.get())
            win->Show();
        else
            Log::Error("MenuUI: no winUI to show", this);
    } else {
        if (LoseUI* lose = loseUI.get())
            lose->Show();
        else
            Log::Error("MenuUI: no loseUI to show", this);
    }
}

} // namespace Kestrel::UI
