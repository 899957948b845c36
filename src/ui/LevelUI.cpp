/*
 * Connects the restart button to the game controller, and lets the controller's level events drive
 * the label and the button's state. A click only asks for a restart; it is the start-loading event
 * that switches the button off, not the click handler.
 */
#include "ui/LevelUI.h"

#include "flow/GameC.h"
#include "platform/core/Log.h"
#include "ui/UiFormat.h"

namespace Kestrel::UI {

void LevelUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("levelText", levelText);
    v("levelFormat", levelFormat);
    v("restartButton", restartButton);
}

void LevelUI::Init() {
    BaseUIBehaviour::Init();
    if (Button* button = restartButton.get())
        button->onClick.Add([this] { OnRestartButtonClicked(); }, this);
    else
        Log::Error("LevelUI on '" + object().name + "': no restartButton", this);
    // Without a game controller at this point, no level event is hooked up here.
    if (GameC* game = GameC::Instance()) {
        game->OnLevelLoaded.Add([this](int n) { OnLevelLoaded(n); }, this);
        game->OnLevelStartLoading.Add([this](int n) { OnLevelStartLoading(n); }, this);
    }
}

// The number is not used: the label keeps the old level until the new one has loaded.
void LevelUI::OnLevelStartLoading(int) {
    SetButtonInteractible(restartButton.get(), false);
}

void LevelUI::OnLevelLoaded(int levelNumber) {
    SetButtonInteractible(restartButton.get(), true);
    SetLevel(levelNumber);
}

void LevelUI::SetLevel(int levelNumber) {
    if (Text* text = levelText.get()) text->SetText(FormatComposite(levelFormat, {levelNumber}));
}

void LevelUI::OnRestartButtonClicked() {
    if (GameC* game = GameC::Instance()) game->RestartLevel();
}

} // namespace Kestrel::UI
