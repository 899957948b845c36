/*
 * Registers five camera and trail behaviours under strings equal to their class names; those
 * strings are separate from the C++ identifiers, so renaming a class here does not change the name
 * it is registered under.
 */
#include "GameTypes.h"

#include "camera/CamRigShake.h"
#include "camera/CameraArrowsFollow.h"
#include "camera/CameraConstantWidth.h"
#include "camera/CameraLandingShake.h"
#include "camera/TrailLength.h"
#include "platform/core/BehaviourType.h"

void game_types::Camera() {
    BehaviourTypes::Register<CameraArrowsFollow>("CameraArrowsFollow");
    BehaviourTypes::Register<CamRigShake>("CamRigShake");
    BehaviourTypes::Register<CameraLandingShake>("CameraLandingShake");
    BehaviourTypes::Register<CameraConstantWidth>("CameraConstantWidth");
    BehaviourTypes::Register<TrailLength>("TrailLength");
}
