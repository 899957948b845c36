/*
 * Registers the render components with BehaviourTypes, each under a name equal to its class name;
 * a component added to the list needs a line of its own here.
 */
#include "platform/EngineTypes.h"
#include "platform/core/BehaviourType.h"
#include "platform/render/Render.h"

void engine_types::Render() {
    BehaviourTypes::Register<Camera>("Camera");
    BehaviourTypes::Register<MeshRenderer>("MeshRenderer");
    BehaviourTypes::Register<Light>("Light");
    BehaviourTypes::Register<RenderSettings>("RenderSettings");
    BehaviourTypes::Register<LineRenderer>("LineRenderer");
    BehaviourTypes::Register<TrailRenderer>("TrailRenderer");
    BehaviourTypes::Register<BlobShadow>("BlobShadow");
    BehaviourTypes::Register<TextLabel>("TextLabel");
}
