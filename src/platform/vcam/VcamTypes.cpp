#include "platform/core/BehaviourType.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

void RegisterVcamTypes() {
    BehaviourTypes::Register<VirtualCamera>("VirtualCamera");
    BehaviourTypes::Register<CameraBrain>("CameraBrain");
}
