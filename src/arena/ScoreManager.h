// Decides once per level whether it is won or lost, from the arrows left and in
// flight, the living enemies and the phase flags, and tells the game controller.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/WorldInstance.h"

class ScoreManager : public Behaviour {
public:
    // The level's score manager; set on creation when none is registered.
    static inline WorldInstance<ScoreManager> instance;

    bool gameOver = false;           // decided or scheduled; nothing more is decided
    bool isFinishEmeniesRan = false; // the finish crowd has been found exhausted
    bool gameOverChecked = false;    // the per-frame cleared-without-arrows check has run once

    // The landing check, called when an arrow lands on the ground or an obstacle.
    void GameOverCheck();
    // A cluster is cleared and there is no shooting point to move on to: the
    // player can do no more, so the level is won if no platform enemy is left
    // and lost otherwise.
    void NowhereToGo();
    // Subscribed to Enemy.OnDeath while enabled.
    void Enemy_OnDeath();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // Sets gameOver and reports now, or sets it now and reports `seconds` later.
    void Decide(bool playerWin);
    void DecideLater(bool playerWin, float seconds);
    // The result to the game controller; nothing when there is none (sandboxes, tests).
    static void Report(bool playerWin);

    EventSubscription deathSubscription_;
};
