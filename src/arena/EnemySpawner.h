// The grid of enemies on one platform, laid out when the level starts (the
// enemy manager asks) and centred on the spawner. Its object is the platform's
// enemy holder: every child counts as standing on the platform, so the spawn
// point belongs outside it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

class EnemySpawner : public Behaviour {
public:
    Ref<SceneObject> enemyPref;       // the enemy template
    Ref<SceneObject> enemySpawnPoint; // grid corner; its local angles turn the enemies
    int enemiesInRow = 0;             // grid positions along world X
    int enemiesInLine = 0;            // grid positions along world Z
    float offset = 2;                 // spacing in world units
    bool centerEnemies = true;        // centre the grid on the spawner afterwards

    void fields(FieldVisitor& v) override;

    // Lays out the grid; every enemy is worth `score` coins.
    void SpawnEnemies(int score);
    // Centres all children on the spawner; returns their mean (X, 0, Z) before.
    Vector3 FindCenter();
};
