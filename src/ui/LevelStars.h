// The stars a won level earns, from the arrows the player had to spare when the
// level was won: three with at least a third of the level's arrows left, two
// with at least one left, one when the level was won on the last arrow.
#pragma once

namespace Kestrel::UI {

inline constexpr int kMaxStars = 3;

// `arrowsGiven` is the level's supply at its start; a supply of 0 or less
// (nothing to spare from) earns one star.
int StarsForWin(int arrowsLeft, int arrowsGiven);

} // namespace Kestrel::UI
