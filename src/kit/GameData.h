// The player's progress in the save tree.
#pragma once

#include "kit/StoredList.h"
#include "kit/StoredValue.h"

struct GameData {
    // The last level number: the count saturates there instead of wrapping. It
    // is far beyond any player and far enough below the int limit that adding
    // one to it never overflows.
    static constexpr int MaxLevel = 1'000'000'000;
    // Coins and arrows are kept within -MaxCount..MaxCount, for the same reason.
    static constexpr int MaxCount = 1'000'000'000;
    // Levels whose best stars are kept; later ones are played without a record.
    static constexpr size_t MaxStarLevels = 100'000;
    // Looks are numbered 0..MaxLook (bits of LooksOwned); 0 is the free one.
    static constexpr int MaxLook = 30;
    // The last calendar day a date can name, as yyyymmdd.
    static constexpr int MaxDay = 99'991'231;

    // the level the player is on, 1-based, counting past the scenes
    StoredValue<int> Level{1, 1, MaxLevel};
    StoredValue<int> Coins{0, -MaxCount, MaxCount};  // coins earned
    StoredValue<int> Arrows{5, -MaxCount, MaxCount}; // arrows left, for display
    // The furthest level reached; the road opens every level up to it (and
    // up to Level, for a save from before it was kept).
    StoredValue<int> Reached{1, 1, MaxLevel};
    // The best stars of each level, 0 to 3; element n-1 is level n's.
    StoredList Stars{0, 3, MaxStarLevels};
    // Bits of the looks bought (look n is bit n); the free look is always owned.
    StoredValue<int> LooksOwned{1, 0, int((1u << (MaxLook + 1)) - 1)};
    StoredValue<int> Look{0, 0, MaxLook}; // the look of the bow and arrows in play
    // The level whose second chance was taken (0: none): one per level.
    StoredValue<int> SecondChanceLevel{0, 0, MaxLevel};
    // The day (yyyymmdd) of the last daily challenge played, 0 for none, and its
    // stars: 0 lost, 1 to 3 won.
    StoredValue<int> DailyDay{0, 0, MaxDay};
    StoredValue<int> DailyStars{0, 0, 3};

    // Calls f(name, value) for each member in document order.
    template <class Self, class F> static void Members(Self& self, F&& f) {
        f("Level", self.Level);
        f("Coins", self.Coins);
        f("Arrows", self.Arrows);
        f("Reached", self.Reached);
        f("Stars", self.Stars);
        f("LooksOwned", self.LooksOwned);
        f("Look", self.Look);
        f("SecondChanceLevel", self.SecondChanceLevel);
        f("DailyDay", self.DailyDay);
        f("DailyStars", self.DailyStars);
    }
};
