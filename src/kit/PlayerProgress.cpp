/*
 * Turns won levels into saved progress in which neither the furthest level nor a level's best
 * stars ever drop.
 */
#include "kit/PlayerProgress.h"

#include <algorithm>

namespace PlayerProgress {

int ReachedLevel(const GameData& game) {
    return std::max(game.Reached.Value(), game.Level.Value());
}

int BestStars(const GameData& game, int level) {
    return level >= 1 ? game.Stars.Get(size_t(level - 1)) : 0;
}

void RecordWin(GameData& game, int level, int stars) {
    if (level < 1) return;
    game.Stars.Set(size_t(level - 1), std::max(BestStars(game, level), stars));
    // At MaxLevel there is no next level to open.
    if (level < GameData::MaxLevel) game.Reached.SetValue(std::max(ReachedLevel(game), level + 1));
}

} // namespace PlayerProgress
