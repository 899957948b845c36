/*
 * Ties C++ classes of the UI to the text names BehaviourTypes holds them under. A single function
 * makes the calls, and each call pairs one class, given as the template argument, with one string.
 * Nothing here derives the string from the class, so the two can drift apart: renaming a class
 * leaves its registered name as it was, and a new behaviour has no name from this function until
 * it gets its own line and its header.
 */
#include "GameTypes.h"

#include "platform/core/BehaviourType.h"
#include "ui/ArrowsUI.h"
#include "ui/BossBarUI.h"
#include "ui/ButtonFeedback.h"
#include "ui/CanvasExpand.h"
#include "ui/CoinFlyUI.h"
#include "ui/CoinsUI.h"
#include "ui/DevelopmentOnly.h"
#include "ui/FPSCounter.h"
#include "ui/FollowAlpha.h"
#include "ui/GateTutorialUI.h"
#include "ui/LevelProgressUI.h"
#include "ui/LevelRoadUI.h"
#include "ui/LevelUI.h"
#include "ui/LoadFailedUI.h"
#include "ui/LoadingScreen.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/PauseUI.h"
#include "ui/ProgressBar.h"
#include "ui/RoadLevelUI.h"
#include "ui/SceneFaderUI.h"
#include "ui/SettingsUI.h"
#include "ui/ShopCardUI.h"
#include "ui/ShopUI.h"
#include "ui/StageProgress.h"
#include "ui/StarsUI.h"
#include "ui/TutorialClusterController.h"
#include "ui/TutorialController.h"
#include "ui/TutorialItem.h"
#include "ui/TutorialUI.h"
#include "ui/Tutorial_DragToMove.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_Swipe.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"
#include "ui/WinUI.h"

// The behaviours of screens, HUD widgets, settings and tutorials.
void game_types::Ui() {
    using namespace Kestrel::UI;
    // The string is the registered name and is matched as text, so keep it when the class is
    // renamed or moved to another namespace; the compiler checks the template argument but can't
    // notice a misspelt name.
    BehaviourTypes::Register<MenuUI>("MenuUI");
    BehaviourTypes::Register<WinUI>("WinUI");
    BehaviourTypes::Register<LoseUI>("LoseUI");
    BehaviourTypes::Register<LoadFailedUI>("LoadFailedUI");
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
    BehaviourTypes::Register<PauseUI>("PauseUI");
    BehaviourTypes::Register<CoinFlyUI>("CoinFlyUI");
    BehaviourTypes::Register<LevelProgressUI>("LevelProgressUI");
    BehaviourTypes::Register<BossBarUI>("BossBarUI");
    BehaviourTypes::Register<LevelRoadUI>("LevelRoadUI");
    BehaviourTypes::Register<RoadLevelUI>("RoadLevelUI");
    BehaviourTypes::Register<ShopUI>("ShopUI");
    BehaviourTypes::Register<ShopCardUI>("ShopCardUI");
    BehaviourTypes::Register<GateTutorialUI>("GateTutorialUI");
    BehaviourTypes::Register<ButtonFeedback>("ButtonFeedback");
    BehaviourTypes::Register<DevelopmentOnly>("DevelopmentOnly");
    BehaviourTypes::Register<FollowAlpha>("FollowAlpha");
    BehaviourTypes::Register<CanvasExpand>("CanvasExpand");
    BehaviourTypes::Register<TutorialUI>("TutorialUI");
    BehaviourTypes::Register<TutorialClusterController>("TutorialClusterController");
    // From here on the names carry the namespace, while TutorialUI and TutorialClusterController
    // just above are registered bare although they are found through the same using directive. The
    // prefix is part of the name: Tutorial_Swipe alone is a different string from
    // Kestrel::UI::Tutorial_Swipe.
    BehaviourTypes::Register<TutorialController>("Kestrel::UI::TutorialController");
    BehaviourTypes::Register<TutorialItem>("Kestrel::UI::TutorialItem");
    // The hints derive from TutorialItem but are registered one by one, each under its own name
    // beside the base class.
    BehaviourTypes::Register<Tutorial_DragToMove>("Kestrel::UI::Tutorial_DragToMove");
    BehaviourTypes::Register<Tutorial_HoldToMove>("Kestrel::UI::Tutorial_HoldToMove");
    BehaviourTypes::Register<Tutorial_Swipe>("Kestrel::UI::Tutorial_Swipe");
    BehaviourTypes::Register<Tutorial_TapToPlay>("Kestrel::UI::Tutorial_TapToPlay");
    BehaviourTypes::Register<Tutorial_TypeText>("Kestrel::UI::Tutorial_TypeText");
}
