// The second chance of a lost level: once per level, when the loss came from
// running out of arrows, the player may pay coins for a few more arrows and
// play on from where the level stood.
#pragma once

namespace SecondChance {

// Whether the level just lost may go on: its second chance is not taken yet
// and the loss came from an empty quiver (not from a level with nowhere left to go).
bool Offered();
// Pays `cost` coins and gives `arrows` arrows, and the level goes on; false
// (nothing paid) when it is not offered or the coins do not reach `cost`.
bool Take(int cost, int arrows);

} // namespace SecondChance
