// The main screen's UI: shows the win or the lose screen when a level ends,
// and holds the parts of the screen other behaviours fetch from it.
#pragma once

#include "kit/MonoSingleton.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Joystick.h"

namespace Kestrel::UI {

class SettingsUI;
class WinUI;
class LoseUI;
class LevelUI;
class CoinsUI;

class MenuUI : public MonoSingleton<MenuUI> {
public:
    Ref<SceneObject> tutorialPanel; // the in-level tutorial overlay (three panels)
    Ref<SceneObject> perfectPanel;  // the praise word
    Ref<SceneObject> bonusPanel;    // the finish bonus counter
    Ref<FloatingJoystick> joystick; // read by the bow on its first frame

    void fields(FieldVisitor& v) override;

    // Shows the win screen when `playerWon`, else the lose screen.
    void OnLevelEnd(bool playerWon);

protected:
    void OnStart() override;

private:
    void Init();
    Ref<SettingsUI> settingsUI;
    Ref<WinUI> winUI;
    Ref<LoseUI> loseUI;
    Ref<LevelUI> levelUI;
    Ref<CoinsUI> coinsUI;
};

} // namespace Kestrel::UI
