/*
 * Fills one platform with enemies when EnemyManager asks, registering each as a platform enemy
 * rather than as finish crowd.
 */
#include "arena/EnemySpawner.h"

#include "arena/EnemyGrid.h"
#include "arena/EnemyManager.h"
#include "platform/core/Log.h"

void EnemySpawner::fields(FieldVisitor& v) {
    v("enemyPref", enemyPref);
    v("enemySpawnPoint", enemySpawnPoint);
    v("enemiesInRow", enemiesInRow);
    v("enemiesInLine", enemiesInLine);
    v("offset", offset);
    v("centerEnemies", centerEnemies);
}

void EnemySpawner::SpawnEnemies(int score) {
    // Both references are dereferenced below, so a missing one leaves the platform empty.
    if (!enemyPref || !enemySpawnPoint) {
        Log::Error("EnemySpawner '" + object().name + "': needs enemyPref and enemySpawnPoint",
                   this);
        return;
    }
    EnemyGrid::Spawn(object(), *enemyPref, *enemySpawnPoint, enemiesInRow, enemiesInLine, offset,
                     score, [](SceneObject& enemy) {
                         if (EnemyManager* manager = EnemyManager::instance.get())
                             manager->AddEnemy(enemy);
                     });
    // Must follow the spawning, since the mean is taken over the children present.
    if (centerEnemies) FindCenter();
}

Vector3 EnemySpawner::FindCenter() {
    return EnemyGrid::Center(object(), object().position());
}
