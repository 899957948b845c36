// Two whole game runs in one process, stepped frame by frame in turn: each
// world's managers, enemy deaths and physics settings are its own, so each
// run is frame for frame the run it is alone.
#include "arena/Enemy.h"
#include "bot/StateHash.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFrames = 360;

struct Trace {
    std::vector<uint64_t> hashes; // after each frame
    int kills = 0;
};

// Counts the deaths raised in one world.
class Kills {
public:
    Kills(World& world, int& count) : event_(Enemy::OnDeath.In(world)) {
        subscription_ = event_.Add([&count] { ++count; });
    }
    ~Kills() { event_.Remove(subscription_); }

private:
    Event<>& event_;
    EventSubscription subscription_;
};

// Steps each run `kFrames` times, one frame of each in turn.
std::vector<Trace> Interleaved(const std::vector<GameWorldSettings>& runs) {
    std::vector<std::unique_ptr<GameWorld>> games;
    std::vector<Trace> traces(runs.size());
    std::vector<std::unique_ptr<Kills>> kills;
    for (size_t i = 0; i < runs.size(); ++i) {
        games.push_back(std::make_unique<GameWorld>(runs[i]));
        EXPECT_EQ(games.back()->error(), "");
        if (!games.back()->error().empty()) return {};
        kills.push_back(std::make_unique<Kills>(games.back()->world(), traces[i].kills));
    }
    for (int frame = 0; frame < kFrames; ++frame)
        for (size_t i = 0; i < games.size(); ++i) {
            games[i]->Step();
            traces[i].hashes.push_back(HashWorldState(games[i]->world()));
        }
    return traces;
}

// The first frame where two traces differ, or -1.
int FirstDifference(const Trace& a, const Trace& b) {
    for (size_t i = 0; i < a.hashes.size() && i < b.hashes.size(); ++i)
        if (a.hashes[i] != b.hashes[i]) return static_cast<int>(i);
    return a.hashes.size() == b.hashes.size() ? -1 : static_cast<int>(a.hashes.size());
}

TEST(SideBySideWorlds, EachRunIsTheRunItIsAloneAndCountsOnlyItsOwnKills) {
    const struct {
        const char* what;
        GameWorldSettings a, b;
    } cases[] = {
        {"the same level, the bot playing in one and nobody in the other",
         {.level = 2, .autoplay = true},
         {.level = 2, .autoplay = false}},
        {"two levels, the bot playing both", {.level = 4, .seed = 7}, {.level = 9, .seed = 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Trace> alone = {Interleaved({c.a}).at(0), Interleaved({c.b}).at(0)};
        const std::vector<Trace> together = Interleaved({c.a, c.b});
        ASSERT_EQ(together.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first run" : "second run");
            EXPECT_EQ(FirstDifference(together[i], alone[i]), -1);
            EXPECT_EQ(together[i].kills, alone[i].kills);
        }
        EXPECT_GT(alone[0].kills, 0) << "the bot kills within " << kFrames << " frames";
        if (!c.b.autoplay)
            EXPECT_EQ(alone[1].kills, 0);
        else
            EXPECT_GT(alone[1].kills, 0);
    }
}

} // namespace
