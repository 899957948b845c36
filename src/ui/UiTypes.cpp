#include "GameTypes.h"

#include "platform/core/BehaviourType.h"
#include "ui/ArrowsUI.h"
#include "ui/ButtonFeedback.h"
#include "ui/CoinsUI.h"
#include "ui/DevelopmentOnly.h"
#include "ui/FPSCounter.h"
#include "ui/LevelUI.h"
#include "ui/LoadingScreen.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/ProgressBar.h"
#include "ui/SceneFaderUI.h"
#include "ui/SettingsUI.h"
#include "ui/StageProgress.h"
#include "ui/StarsUI.h"
#include "ui/WinUI.h"

// The behaviours of screens, HUD widgets, settings and tutorials.
void game_types::Ui() {
    using namespace Kestrel::UI;
    BehaviourTypes::Register<MenuUI>("MenuUI");
    BehaviourTypes::Register<WinUI>("WinUI");
    BehaviourTypes::Register<LoseUI>("LoseUI");
    BehaviourTypes::Register<LevelUI>("LevelUI");
    BehaviourTypes::Register<CoinsUI>("CoinsUI");
    BehaviourTypes::Register<ArrowsUI>("ArrowsUI");
    BehaviourTypes::Register<SceneFaderUI>("SceneFaderUI");
    BehaviourTypes::Register<FPSCounter>("FPSCounter");
    BehaviourTypes::Register<LoadingScreen>("LoadingScreen");
    BehaviourTypes::Register<StarsUI>("StarsUI");
    BehaviourTypes::Register<ProgressBar>("ProgressBar");
    BehaviourTypes::Register<StageProgress>("StageProgress");
    BehaviourTypes::Register<SettingsUI>("SettingsUI");
    BehaviourTypes::Register<ButtonFeedback>("ButtonFeedback");
    BehaviourTypes::Register<DevelopmentOnly>("DevelopmentOnly");
}
