/*
 * Fills the platforms with enemies at the start, holds the lists and counters that Enemy updates
 * as it dies, and times the kill series. InvokePerfectTimer records a kill, and OnUpdate counts
 * the time down, asks for the praise and resets the series.
 */
#include "arena/EnemyManager.h"

#include "arena/EnemySpawner.h"
#include "arena/Perfects.h"
#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void EnemyManager::fields(FieldVisitor& v) {
    v("scoreValue", scoreValue);
}

void EnemyManager::OnCreate() {
    instance.Claim(*this);
}

void EnemyManager::OnStart() {
    PlatformManager* platforms = PlatformManager::instance.get();
    if (!platforms) return;
    for (const Ref<Platform>& p : platforms->allPlatforms) {
        Platform* platform = p.get();
        if (!platform) continue;
        if (EnemySpawner* spawner = platform->object().GetBehaviourInChildren<EnemySpawner>())
            spawner->SpawnEnemies(scoreValue);
        else
            Log::Error("EnemyManager: platform '" + platform->object().name +
                           "' has no EnemySpawner, so no enemies stand on it",
                       platform);
    }
}

void EnemyManager::AddEnemy(Ref<SceneObject> enemy) {
    enemies.push_back(enemy);
}

void EnemyManager::AddFinishEnemy(Ref<SceneObject> enemy) {
    finishEnemies.push_back(enemy);
}

void EnemyManager::InvokePerfectTimer() {
    if (startKillTimer) {
        ++killSeries;
        killTimer = killTime;
    } else {
        // The timer needs no refill here: it starts at killTime, and OnUpdate restores that value
        // whenever a series ends.
        startKillTimer = true;
        ++killSeries;
    }
}

void EnemyManager::OnUpdate() {
    if (!startKillTimer) return;
    killTimer -= Time::deltaTime();
    if (killTimer <= 0) {
        startKillTimer = false;
        perfectShown = false;
        killTimer = killTime;
        killSeries = 0;
    } else if (killSeries >= 3 && !perfectShown) {
        // Kills at 0, 0.8 and 1.6 s make a series of three, since each later kill refills the 1 s
        // timer. The flag stops a fourth kill from bringing a second praise.
        perfectShown = true;
        if (Perfects* perfects = Perfects::instance.get()) perfects->ShowPerfect();
    }
}
