/*
 * Decides from the save data and the arrow supply whether a lost level may continue, then trades
 * coins for arrows and resumes play. Storing the level number marks its chance as spent.
 */
#include "flow/SecondChance.h"

#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace SecondChance {

bool Offered() {
    SaveLoadData* data = SLS::Data();
    const ArrowManager* supply = ArrowManager::instance.get();
    return data && supply && ScoreManager::instance.get() &&
           data->Game.SecondChanceLevel.Value() != data->Game.Level.Value() &&
           supply->arrowsAmount <= 0;
}

bool Take(int cost, int arrows) {
    SaveLoadData* data = SLS::Data();
    GameC* game = GameC::Instance();
    if (!Offered() || !game || data->Game.Coins.Value() < cost) return false;
    // Comes before any payment or marking, so a refusal here leaves the coins and the chance
    // untouched.
    if (!game->ContinueLevel()) return false;
    // A negative cost charges nothing instead of adding coins: -5 is clamped to 0.
    data->Game.Coins.Add(-std::max(cost, 0));
    data->Game.SecondChanceLevel.SetValue(data->Game.Level.Value());
    ArrowManager* supply = ArrowManager::instance.get();
    // Gives at least one arrow, even when `arrows` is 0.
    supply->arrowsAmount = std::max(arrows, 1);
    supply->isArrowAvailable = true;
    ScoreManager::instance->gameOver = false;
    // The bow gave up charging when the quiver ran dry: it takes an arrow now.
    if (PlayerMove* player = PlayerMove::instance.get())
        if (Bow* bow = player->object().GetBehaviourInChildren<Bow>())
            if (bow->isRecharged) bow->ChargeBow();
    return true;
}

} // namespace SecondChance
