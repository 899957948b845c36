#include "arena/ScoreManager.h"

#include "archery/ArrowManager.h"
#include "arena/Enemy.h"
#include "arena/EnemyManager.h"
#include "arena/PlatformManager.h"
#include "flow/GameC.h"
#include "kit/CoroutineTemplate.h"

// Every reading below treats a missing supply, manager or platform registry as
// "flag false": a sandbox or a half-built level decides nothing from it.
namespace {

bool NoArrowsLeft() {
    ArrowManager* arrows = ArrowManager::instance.get();
    return arrows && arrows->arrowsAmount <= 0;
}

bool ArrowInFlight() {
    ArrowManager* arrows = ArrowManager::instance.get();
    return arrows && arrows->isArrowShoot;
}

bool IsFinish() {
    PlatformManager* platforms = PlatformManager::instance.get();
    return platforms && platforms->isFinish;
}

bool IsBossLevel() {
    PlatformManager* platforms = PlatformManager::instance.get();
    return platforms && platforms->isBossLevel;
}

bool PlatformEnemiesEmpty() {
    EnemyManager* enemies = EnemyManager::instance.get();
    return enemies && enemies->enemies.empty();
}

bool PlatformEnemyAlive() {
    EnemyManager* enemies = EnemyManager::instance.get();
    return enemies && !enemies->enemies.empty();
}

// Every arrow shot has gone back to the pool: no landing is left to come.
bool NoArrowUnderHolder() {
    ArrowManager* arrows = ArrowManager::instance.get();
    const SceneObject* holder = arrows ? arrows->arrowHolderObject.get() : nullptr;
    return holder && holder->childCount() == 0;
}

bool FinishCrowdEmpty() {
    EnemyManager* enemies = EnemyManager::instance.get();
    return enemies && enemies->finishEnemies.empty();
}

} // namespace

void ScoreManager::OnCreate() {
    instance.Claim(*this);
}

void ScoreManager::OnEnable() {
    deathSubscription_ = Enemy::OnDeath.In(world()).Add([this] { Enemy_OnDeath(); }, this);
}

void ScoreManager::OnDisable() {
    Enemy::OnDeath.In(world()).Remove(deathSubscription_);
}

void ScoreManager::Enemy_OnDeath() {
    if (gameOver) return;
    if (NoArrowsLeft() && IsFinish() && !ArrowInFlight()) Decide(true);
}

void ScoreManager::OnUpdate() {
    if (gameOver) return;

    // The crowd wins only once it has run at the player: an empty crowd does
    // not end the level before the first shot.
    if (!IsBossLevel() && IsFinish() && FinishCrowdEmpty() && !isFinishEmeniesRan) {
        isFinishEmeniesRan = true;
        Decide(true);
    }

    // Cleared platforms with no arrows left: checked again every frame until the
    // landing check can decide. Checking only once would leave a level undecided
    // for good when an arrow is still reported in flight on that frame and no
    // later landing comes to settle it.
    if (!IsFinish() && PlatformEnemiesEmpty() && NoArrowsLeft()) {
        GameOverCheck();
        gameOverChecked = true;
    }

    // Nothing to shoot and nothing flying while enemies stand: no landing will
    // decide it (no arrows at all, or the last ones fell out of the level).
    if (!gameOver && !IsFinish() && NoArrowsLeft() && NoArrowUnderHolder() && PlatformEnemyAlive())
        Decide(false);

    if (!gameOver && IsBossLevel() && IsFinish() && NoArrowsLeft()) DecideLater(false, 2.5f);
}

void ScoreManager::GameOverCheck() {
    if (gameOver) return;
    if (PlatformEnemiesEmpty() && !IsFinish() && NoArrowsLeft() && !ArrowInFlight())
        Decide(true);
    else if (NoArrowsLeft() && PlatformEnemyAlive())
        Decide(false);
    else if (!IsBossLevel() && IsFinish() && NoArrowsLeft())
        DecideLater(true, 1.5f);
}

void ScoreManager::NowhereToGo() {
    if (!gameOver && !IsFinish()) Decide(PlatformEnemiesEmpty());
}

void ScoreManager::Decide(bool playerWin) {
    gameOver = true;
    Report(playerWin);
}

void ScoreManager::DecideLater(bool playerWin, float seconds) {
    gameOver = true;
    CoroutineTemplate::WaitAndDoCoroutine(*this, seconds, [playerWin] { Report(playerWin); });
}

void ScoreManager::Report(bool playerWin) {
    if (GameC* game = GameC::Instance()) game->LevelEnd(playerWin);
}
