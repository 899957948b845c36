// Random source, events, the log and the pointer state.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomTest, RangesAndDeterminism) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // c is drawn in each pass, so the three sources stay at the same position. One differing
        // value in 100 is enough.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs) << "another seed gives another sequence";

    std::set<int> seen;
    // The range holds five values, -2 to 2. With 2000 draws, missing one of them by chance is
    // practically impossible, so the set must reach size 5.
    for (int i = 0; i < 2000; ++i) {
        int n = a.Range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3) << "the top of an int range is excluded";
        seen.insert(n);
        float f = a.Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        // The slack covers float rounding in the computed length.
        EXPECT_LE(a.InsideUnitSphere().magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(a.OnUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // Equal bounds are allowed and give that bound, although an excluded top would leave an int
    // range empty.
    EXPECT_EQ(a.Range(4, 4), 4);
    EXPECT_EQ(a.Range(5.0f, 5.0f), 5.0f);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    RandomSource r(7);
    // The limits start crossed over, so the first value drawn replaces both.
    float lo = 1, hi = 0;
    // A uniform source should give about 20 of 200000 values within 1e-4 of either end.
    for (int i = 0; i < 200000; ++i) {
        float v = r.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(RandomTest, WorldSeedMakesRunsRepeat) {
    // Each call builds a fresh world, and the static Random draws from the source that world was
    // seeded with.
    auto run = [](uint64_t seed) {
        TestWorld w(seed);
        std::vector<float> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(Random::Range(0.0f, 10.0f));
        return values;
    };
    EXPECT_EQ(run(9), run(9));
    EXPECT_NE(run(9), run(10));
}

struct Listener : Behaviour {};

TEST(EventTest, OrderRemovalAndDestroyedOwners) {
    TestWorld w;
    Event<int> e;
    std::vector<std::string> calls;
    e.Invoke(1); // no handler: nothing happens
    EventSubscription first = e += [&](int v) { calls.push_back("a" + std::to_string(v)); };
    EventSubscription second;
    e += [&](int) {
        calls.push_back("b");
        // second is captured by reference and assigned after this handler is added, but before the
        // event is raised. On the later raise it is already removed, and removing it again has no
        // effect.
        e -= second; // removing a later handler while raising skips it
    };
    second = e += [&](int) { calls.push_back("c"); };
    Listener* owner = w->CreateObject("l")->AddBehaviour<Listener>();
    // Passing an owner ties the handler's life to that behaviour.
    e.Add([&](int) { calls.push_back("owned"); }, owner);
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b", "owned"}));
    Destroy(*owner);
    w.Step(1);
    calls.clear();
    e -= first;
    e.Invoke(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}))
        << "a handler of a destroyed behaviour is dropped";
    // Of four handlers, "c" was removed during the first raise, "a" by its subscription, and the
    // owned one went with its behaviour.
    EXPECT_EQ(e.size(), 1u);
}

TEST(LogTest, LinesAreKeptWithTheirContextAndSentToListeners) {
    TestWorld w;
    SceneObject* o = w->CreateObject("Archer");
    std::vector<std::string> heard;
    int id = Log::AddListener([&](const LogLine& l) { heard.push_back(l.message); });
    Log::Warning("string too loose", o);
    Log::Error("bow broke");
    Log::RemoveListener(id);
    Log::Info("after");
    ASSERT_GE(Log::Lines().size(), 3u);
    // Counted from the end, since the log may already hold lines from before this test. "after" is
    // kept in the log although the listener no longer hears it.
    const LogLine& warn = Log::Lines()[Log::Lines().size() - 3];
    EXPECT_EQ(warn.level, LogLevel::Warning);
    EXPECT_EQ(warn.context, "Archer");
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "bow broke"));
    EXPECT_FALSE(w.LogContains(LogLevel::Info, "bow broke"));
    EXPECT_EQ(heard, (std::vector<std::string>{"string too loose", "bow broke"}));
}

TEST(InputTest, PointerDownHeldUpAcrossFrames) {
    TestWorld w;
    struct Probe : Behaviour {
        std::vector<std::string> seen;
        void OnUpdate() override {
            const InputState& in = Input::state();
            // Down and up are tested before held, so the frame of a press or release is reported
            // as such whatever held says.
            std::string s = in.pointerDown()   ? "down"
                            : in.pointerUp()   ? "up"
                            : in.pointerHeld() ? "held"
                                               : "-";
            s += " " + std::to_string(static_cast<int>(in.pointerDelta().x));
            if (Input::GetKeyDown(Key::F1)) s += " F1";
            seen.push_back(s);
        }
    };
    Probe* p = w->CreateObject("probe")->AddBehaviour<Probe>();
    w.Step(1);
    // The first press at 10 gives a delta of 0. The move to 25 then gives 15, a frame without
    // input gives 0, and the release at 30 gives 5.
    w.PointerDown({10, 10});
    w.KeyDown(KeyFromName("f1"));
    w.Step(1);
    w.PointerMove({25, 10});
    w.Step(1);
    w.Step(1);
    w.PointerUp({30, 12});
    w.Step(1);
    w.Step(1);
    EXPECT_EQ(p->seen,
              (std::vector<std::string>{"- 0", "down 0 F1", "held 15", "held 0", "up 5", "- 0"}));
    // A letter's name maps to its lower-case character code, and an unknown name gives None.
    EXPECT_EQ(KeyFromName("W"), static_cast<Key>('w'));
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
    EXPECT_EQ(KeyFromName("F13"), Key::None);
}

} // namespace
