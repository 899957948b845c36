/*
 * Enters the game-flow behaviours, among them the controller, the level loading pair and the
 * testers' console, in the behaviour type registry under their class names.
 */
#include "GameTypes.h"

#include "flow/GameC.h"
#include "flow/InputSystem.h"
#include "flow/LevelsController.h"
#include "flow/QAConsole.h"
#include "flow/SceneLevelsProvider.h"
#include "platform/core/BehaviourType.h"

void game_types::Flow() {
    BehaviourTypes::Register<GameC>("GameC");
    BehaviourTypes::Register<LevelsController>("LevelsController");
    BehaviourTypes::Register<SceneLevelsProvider>("SceneLevelsProvider");
    BehaviourTypes::Register<InputSystem>("InputSystem");
    BehaviourTypes::Register<QAConsole>("QAConsole");
}
