// The player's progress in the save tree.
#pragma once

#include "kit/StoredValue.h"

struct GameData {
    StoredValue<int> Level{1};  // the level the player is on, 1-based, counting past the scenes
    StoredValue<int> Coins{0};  // coins earned
    StoredValue<int> Arrows{5}; // arrows left, for display

    // Calls f(name, value) for each member in document order.
    template <class Self, class F> static void Members(Self& self, F&& f) {
        f("Level", self.Level);
        f("Coins", self.Coins);
        f("Arrows", self.Arrows);
    }
};
