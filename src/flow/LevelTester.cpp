/*
 * Ends the running level by key press and then moves the game on. GameC's loading events switch
 * levelRunning_ off and on, so keys count only while a level is loaded and has not ended.
 */
#include "flow/LevelTester.h"

#include "flow/GameC.h"
#include "platform/input/InputState.h"

void LevelTester::OnStart() {
    if (GameC* game = GameC::Instance()) {
        game->OnLevelStartLoading.Add([this](int) { levelRunning_ = false; }, this);
        game->OnLevelLoaded.Add([this](int) { levelRunning_ = true; }, this);
    }
}

void LevelTester::OnUpdate() {
    if (!levelRunning_) return;
    static const Key win = KeyFromName("W");
    static const Key lose = KeyFromName("L");
    // The win key is tested first, so pressing both in one frame counts as a win.
    if (Input::GetKeyDown(win))
        End(true);
    else if (Input::GetKeyDown(lose))
        End(false);
}

void LevelTester::End(bool playerWin) {
    GameC* game = GameC::Instance();
    if (!game) return;
    // One end per level: keys pressed while the next load is pending are ignored.
    levelRunning_ = false;
    game->LevelEnd(playerWin);
    if (advanceAfterEnd) StartRoutine(Advance(playerWin));
}

Routine LevelTester::Advance(bool playerWin) {
    co_await Wait(advanceDelay);
    // GameC is looked up again because it may have gone during the wait.
    GameC* game = GameC::Instance();
    if (!game) co_return;
    if (playerWin)
        game->NextLevel();
    else
        game->RestartLevel();
}
