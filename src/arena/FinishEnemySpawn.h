// The finish crowd: a grid of enemies laid out on the level's first frame and
// centred on `enemiesCenter`; they start running when the finish phase begins.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

class FinishEnemySpawn : public Behaviour {
public:
    Ref<SceneObject> enemyPref;       // the crowd's enemy template
    Ref<SceneObject> enemySpawnPoint; // grid corner; its local angles turn the enemies
    int enemiesInRow = 0;             // grid positions along world X
    int enemiesInLine = 0;            // grid positions along world Z
    float offset = 2;                 // spacing in world units
    Ref<SceneObject> enemiesCenter;   // the crowd is centred on its X and Z

    void fields(FieldVisitor& v) override;

    // Lays out the crowd; every enemy is worth `scoreValue` coins.
    void SpawnEnemies(int scoreValue);
    // Centres all children on enemiesCenter; returns their mean (X, 0, Z) before.
    Vector3 FindCenter();
    // The multiplier of the finish lane (a Finish label beside the crowd, under
    // the spawner's parent) nearest to `position` over the ground; 1 when the
    // finish area has no lanes.
    int LaneMultiplier(Vector3 position) const;

protected:
    void OnStart() override;
};
