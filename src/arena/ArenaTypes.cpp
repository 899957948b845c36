/*
 * Binds fifteen behaviour classes to text names in BehaviourTypes, with one Register call per
 * class. Nothing is created or configured here; the function fills the name table and returns. The
 * headers above bring in the classes that the template arguments name.
 */
#include "GameTypes.h"

#include "arena/Boss.h"
#include "arena/BossDetectArrows.h"
#include "arena/Enemy.h"
#include "arena/EnemyManager.h"
#include "arena/EnemySpawner.h"
#include "arena/Finish.h"
#include "arena/FinishBonus.h"
#include "arena/FinishEnemySpawn.h"
#include "arena/GateLabelsInPlay.h"
#include "arena/Perfects.h"
#include "arena/Platform.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "platform/core/BehaviourType.h"

// The behaviours of enemies, platforms, travel, score, finish and boss.
void game_types::Arena() {
    // The class and its string are written separately in these calls, so the compiler cannot
    // notice when they drift apart: renaming a class leaves its string unchanged until someone
    // edits it too.
    BehaviourTypes::Register<PlatformManager>("PlatformManager");
    BehaviourTypes::Register<PlatformCluster>("PlatformCluster");
    BehaviourTypes::Register<GateLabelsInPlay>("GateLabelsInPlay");
    BehaviourTypes::Register<Platform>("Platform");
    BehaviourTypes::Register<PlayerMove>("PlayerMove");
    BehaviourTypes::Register<Enemy>("Enemy");
    BehaviourTypes::Register<EnemyManager>("EnemyManager");
    BehaviourTypes::Register<EnemySpawner>("EnemySpawner");
    BehaviourTypes::Register<FinishEnemySpawn>("FinishEnemySpawn");
    BehaviourTypes::Register<ScoreManager>("ScoreManager");
    BehaviourTypes::Register<Perfects>("Perfects");
    BehaviourTypes::Register<Finish>("Finish");
    BehaviourTypes::Register<FinishBonus>("FinishBonus");
    BehaviourTypes::Register<Boss>("Boss");
    BehaviourTypes::Register<BossDetectArrows>("BossDetectArrows");
}
