#include "flow/FlowTypes.h"

#include "flow/GameC.h"
#include "flow/InputSystem.h"
#include "flow/LevelTester.h"
#include "flow/LevelsController.h"
#include "flow/SceneLevelsProvider.h"
#include "platform/core/BehaviourType.h"

void RegisterFlowTypes() {
    BehaviourTypes::Register<GameC>("GameC");
    BehaviourTypes::Register<LevelsController>("LevelsController");
    BehaviourTypes::Register<SceneLevelsProvider>("SceneLevelsProvider");
    BehaviourTypes::Register<LevelTester>("LevelTester");
    RegisterInputSystemType();
}
