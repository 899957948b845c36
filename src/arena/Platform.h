// A platform: shows how many objects stand on its enemy holder and recounts
// its cluster every frame.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Render.h"

class Platform : public Behaviour {
public:
    Ref<TextLabel> enemyNumberText; // the count; hidden once the holder is empty
    Ref<SceneObject> enemyHolder;   // its child count is the platform's count
    bool isFinal = false;           // the platform of the last shooting point
    bool platformCheck = false;     // the holder has been found empty once
    Ref<SceneObject> cluster;       // the parent, when it carries a PlatformCluster
    bool clusterExists = false;

    void fields(FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
