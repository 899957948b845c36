// How far the player has come: the levels reached and the best stars of each,
// read from and written to the save tree.
#pragma once

#include "kit/GameData.h"

namespace PlayerProgress {

// The furthest level reached: every level up to it can be opened.
int ReachedLevel(const GameData& game);
// The best stars level `level` was won with, 0 when never won or not kept.
int BestStars(const GameData& game, int level);
// A win of `level` with `stars`: its best stars (the better of the old and
// the new) and the level after it reached.
void RecordWin(GameData& game, int level, int stars);

} // namespace PlayerProgress
