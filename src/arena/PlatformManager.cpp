/*
 * Registers the manager on creation; isFinish, set during play, is left out of fields().
 */
#include "arena/PlatformManager.h"

#include "arena/Platform.h"

void PlatformManager::fields(FieldVisitor& v) {
    v("allPlatforms", allPlatforms);
    v("isBossLevel", isBossLevel);
    v("multiplierCircles", multiplierCircles);
}

void PlatformManager::OnCreate() {
    instance.Register(*this);
}
