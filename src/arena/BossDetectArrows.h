// On each collider of the boss that arrows can hit: every arrow of any kind
// costs the boss one point of health, leaves a hit effect and blinks the boss
// in its current stage colour.
#pragma once

#include "arena/Boss.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class BossDetectArrows : public Behaviour {
public:
    Ref<Boss> boss;                        // the boss whose colours change
    Ref<SceneObject> bossHitParticlesPref; // the hit effect, cloned at every hit

    void fields(FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Collision& collision) override;
};
