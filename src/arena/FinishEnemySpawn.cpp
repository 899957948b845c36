/*
 * Creates the finish crowd and tells which multiplier applies at a given place. OnStart takes the
 * coin value from EnemyManager, lays out the grid, registers the clones as finish enemies and
 * centres them. Later a dying Enemy finds this behaviour among its parents and calls
 * LaneMultiplier.
 */
#include "arena/FinishEnemySpawn.h"

#include "arena/EnemyGrid.h"
#include "arena/EnemyManager.h"
#include "arena/Finish.h"
#include "platform/core/Log.h"

#include <limits>

void FinishEnemySpawn::fields(FieldVisitor& v) {
    v("enemyPref", enemyPref);
    v("enemySpawnPoint", enemySpawnPoint);
    v("enemiesInRow", enemiesInRow);
    v("enemiesInLine", enemiesInLine);
    v("offset", offset);
    v("enemiesCenter", enemiesCenter);
}

void FinishEnemySpawn::OnStart() {
    EnemyManager* manager = EnemyManager::instance.get();
    if (!manager) {
        Log::Error("FinishEnemySpawn '" + object().name + "': no EnemyManager in the level", this);
        return;
    }
    SpawnEnemies(manager->scoreValue);
    // Must follow the spawning, because it averages the positions of the children that exist by
    // then.
    FindCenter();
}

void FinishEnemySpawn::SpawnEnemies(int scoreValue) {
    if (!enemyPref || !enemySpawnPoint) {
        Log::Error("FinishEnemySpawn '" + object().name + "': needs enemyPref and enemySpawnPoint",
                   this);
        return;
    }
    EnemyGrid::Spawn(object(), *enemyPref, *enemySpawnPoint, enemiesInRow, enemiesInLine, offset,
                     scoreValue, [](SceneObject& enemy) {
                         if (EnemyManager* manager = EnemyManager::instance.get())
                             manager->AddFinishEnemy(enemy);
                     });
}

Vector3 FinishEnemySpawn::FindCenter() {
    const SceneObject* center = enemiesCenter.get();
    if (!center)
        Log::Error("FinishEnemySpawn '" + object().name +
                       "': no enemiesCenter, so the crowd is centred on the spawner",
                   this);
    return EnemyGrid::Center(object(), center ? center->position() : object().position());
}

int FinishEnemySpawn::LaneMultiplier(Vector3 position) const {
    const SceneObject* area = object().parent();
    // With no parent, or no lanes below it, the multiplier is 1 and the coins stay as they are.
    if (!area) return 1;
    int multiplier = 1;
    float nearest = std::numeric_limits<float>::max();
    for (const Finish* lane : area->GetBehavioursInChildren<Finish>()) {
        Vector3 d = lane->object().position() - position;
        // Height is ignored. A lane offset by (3, 0, 4) scores 25 and one offset by (0, 9, 2)
        // scores 4, so the second wins. Squared distances give the same order as real ones.
        d.y = 0;
        const float distance = d.sqrMagnitude();
        // The strict comparison lets the lane visited first win a tie.
        if (distance < nearest) {
            nearest = distance;
            multiplier = lane->multiplier;
        }
    }
    return multiplier;
}
