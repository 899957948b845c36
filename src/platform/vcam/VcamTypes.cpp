/*
 * Registers the virtual camera and the brain with BehaviourTypes under their class names.
 */
#include "platform/EngineTypes.h"
#include "platform/core/BehaviourType.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

void engine_types::Vcam() {
    BehaviourTypes::Register<VirtualCamera>("VirtualCamera");
    BehaviourTypes::Register<CameraBrain>("CameraBrain");
}
