// Statics that each world holds its own of: the one registered behaviour of a
// class (WorldInstance) and per-run values (WorldLocal), read through the
// current world, which is per thread.
#include "platform/core/WorldInstance.h"
#include "platform/core/WorldLocal.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The first one created in a world is registered there.
class First : public Behaviour {
public:
    static inline WorldInstance<First> instance;

protected:
    void OnCreate() override { instance.Claim(*this); }
};

// Each one created replaces the one before.
class Latest : public Behaviour {
public:
    static inline WorldInstance<Latest> instance;

protected:
    void OnCreate() override { instance.Register(*this); }
};

// Notes which First its creation finds, and counts creations in a per-world value.
class Seer : public Behaviour {
public:
    static inline WorldLocal<int> created;
    First* seenOnCreate = nullptr;

protected:
    void OnCreate() override {
        seenOnCreate = First::instance.get();
        ++*created;
    }
};

First* AddFirst(World& w) {
    return w.CreateObject("first")->AddBehaviour<First>();
}

TEST(WorldInstance, TheFirstClaimStaysTheLatestRegisterReplacesAndADestroyedOneReadsNone) {
    TestWorld tw;
    World& w = tw.world();
    EXPECT_EQ(First::instance.get(), nullptr);
    EXPECT_FALSE(Latest::instance);

    First* a = AddFirst(w);
    First* b = AddFirst(w);
    w.CreateObject("x")->AddBehaviour<Latest>();
    Latest* y = w.CreateObject("y")->AddBehaviour<Latest>();
    EXPECT_EQ(First::instance.get(), a);
    EXPECT_EQ(Latest::instance.get(), y);
    EXPECT_EQ(&*First::instance, a);
    EXPECT_TRUE(Ref<Latest>(Latest::instance) == y);

    // A destroyed one reads none from the end of its frame; later ones are not promoted.
    Destroy(a->object());
    EXPECT_EQ(First::instance.get(), a);
    tw.Step();
    EXPECT_EQ(First::instance.get(), nullptr);
    EXPECT_TRUE(Ref<First>(b));
    First* c = AddFirst(w);
    EXPECT_EQ(First::instance.get(), c);
}

TEST(WorldInstance, TwoWorldsEachSeeTheirOwnAndHooksReadTheWorldThatRunsThem) {
    TestWorld one, two; // two is current now
    First* a = AddFirst(one.world());
    First* b = AddFirst(two.world());
    EXPECT_EQ(WorldInstance<First>::In(one.world()), a);
    EXPECT_EQ(WorldInstance<First>::In(two.world()), b);
    EXPECT_EQ(First::instance.get(), b);
    one->MakeCurrent();
    EXPECT_EQ(First::instance.get(), a);

    // Made in `two` while `one` is current: its hooks still see `two`'s.
    Seer* seer = two->CreateObject("seer")->AddBehaviour<Seer>();
    EXPECT_EQ(seer->seenOnCreate, b);
    EXPECT_EQ(Seer::created.In(two.world()), 1);
    EXPECT_EQ(Seer::created.In(one.world()), 0);
    EXPECT_EQ(*Seer::created, 0);
    EXPECT_EQ(First::instance.get(), a);
    two.Step(); // a frame of `two` leaves it current
    EXPECT_EQ(First::instance.get(), b);

    // Destroying one world's leaves the other's.
    Destroy(b->object());
    two.Step();
    EXPECT_EQ(WorldInstance<First>::In(two.world()), nullptr);
    EXPECT_EQ(WorldInstance<First>::In(one.world()), a);
}

TEST(WorldInstance, TheCurrentWorldIsPerThread) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build runs on one thread";
#endif
    TestWorld mine;
    First* a = AddFirst(mine.world());
    First* seenThere = a;
    bool noWorldThere = false;
    First* theirs = nullptr;
    First* seenAfter = nullptr;
    std::thread([&] {
        noWorldThere = World::CurrentOrNull() == nullptr;
        seenThere = First::instance.get();
        World world;
        theirs = world.CreateObject("first")->AddBehaviour<First>();
        seenAfter = First::instance.get();
    }).join();
    EXPECT_TRUE(noWorldThere);
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_NE(theirs, nullptr);
    EXPECT_EQ(seenAfter, theirs);
    EXPECT_EQ(World::CurrentOrNull(), &mine.world());
    EXPECT_EQ(First::instance.get(), a);
}

} // namespace
