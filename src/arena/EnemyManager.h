// The level's enemy bookkeeping: the living platform enemies and finish crowd
// that decide the outcome, the count of finish kills, and the kill series that
// brings up a praise word on the third quick kill.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldInstance.h"

#include <vector>

class EnemyManager : public Behaviour {
public:
    // The level's manager; set on creation when none is registered.
    static inline WorldInstance<EnemyManager> instance;
    // Seconds a kill series waits for the next kill.
    static inline const float killTime = 1.0f;

    std::vector<Ref<SceneObject>> enemies;       // living platform enemies
    std::vector<Ref<SceneObject>> finishEnemies; // living finish crowd, not yet out of a lane
    float killTimer = killTime;                  // time left in the current series
    int killSeries = 0;                          // kills in the current series
    bool startKillTimer = false;                 // a series runs
    bool perfectShown = false;                   // the series has had its praise
    int finishEnemiesKilled = 0;                 // kills during the finish phase
    int finishBonus = 0; // the lane multipliers of the runners of the crowd killed
    int scoreValue = 10; // base coins of every spawned enemy

    void fields(FieldVisitor& v) override;

    void AddEnemy(Ref<SceneObject> enemy);
    void AddFinishEnemy(Ref<SceneObject> enemy);
    // Counts one kill outside the finish into the kill series.
    void InvokePerfectTimer();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};
