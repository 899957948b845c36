// The player's progress in the save tree.
#pragma once

#include "kit/StoredValue.h"

struct GameData {
    // The last level number: the count saturates there instead of wrapping. It
    // is far beyond any player and far enough below the int limit that adding
    // one to it never overflows.
    static constexpr int MaxLevel = 1'000'000'000;
    // Coins and arrows are kept within -MaxCount..MaxCount, for the same reason.
    static constexpr int MaxCount = 1'000'000'000;

    // the level the player is on, 1-based, counting past the scenes
    StoredValue<int> Level{1, 1, MaxLevel};
    StoredValue<int> Coins{0, -MaxCount, MaxCount};  // coins earned
    StoredValue<int> Arrows{5, -MaxCount, MaxCount}; // arrows left, for display

    // Calls f(name, value) for each member in document order.
    template <class Self, class F> static void Members(Self& self, F&& f) {
        f("Level", self.Level);
        f("Coins", self.Coins);
        f("Arrows", self.Arrows);
    }
};
