// The registry of a level's platforms and the level-wide phase flags. Its
// scene object's direct children are the platform clusters, in clearing order.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldInstance.h"

#include <vector>

class Platform;

class PlatformManager : public Behaviour {
public:
    // The manager of the loaded level, set on creation.
    static inline WorldInstance<PlatformManager> instance;

    std::vector<Ref<Platform>> allPlatforms;         // enemies are spawned on these
    bool isBossLevel = false;                        // the level ends at a boss
    std::vector<Ref<SceneObject>> multiplierCircles; // in level files only: the preview finds gates
    bool isFinish = false;                           // the player is on the final platform

    void fields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
};
