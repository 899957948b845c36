/*
 * Shoots arrows through multiplier gates and checks what comes out: the number of clones, their
 * kind, speed and scatter, and the bursts, taps and warnings that go with them. Most tests follow
 * one path: load a level from JSON, shoot, step until the holder or the gate's checkedArrows shows
 * the crossing, then count. checkedArrows is the state that ties them together, since it records
 * who has passed the gate and is emptied once no arrow flies. Pool size and random seed are chosen
 * by the tests that depend on them.
 */
#include "archery/ArcheryWorld.h"
#include "archery/DestroyBoosterParticles.h"
#include "archery/MultiplyArrow.h"
#include "arena/PlatformManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A gate of the game's template across the line of fire (y 2, along +z).
std::string GateJson(const std::string& name, int multiplier, float z, float size = 3,
                     const char* after = ",") {
    // The size sets only the width and height of the volume; its depth stays 0.8. The text ends in
    // a comma because more objects normally follow, so the last entry of a nested list must pass
    // an empty `after`.
    return R"({"template": "templates/archery/multiplier_gate.json", "name": ")" + name +
           R"(", "position": [0, 2, )" + std::to_string(z) + R"(],
        "set": {"MultiplyArrow": {"multiplier": )" +
           std::to_string(multiplier) + R"(},
                "Circle/Frame/Volume:BoxCollider": {"size": [)" +
           std::to_string(size) + ", " + std::to_string(size) + R"(, 0.8]}}})" + after;
}

// The name must belong to a loaded root object with a MultiplyArrow at or below it, as the result
// is dereferenced at once.
MultiplyArrow& GateOf(ArcheryWorld& a, const std::string& name) {
    return *a.Root(name)->GetBehaviourInChildren<MultiplyArrow>();
}

// Counts direct children only. A burst on a gate inside a group therefore does not count for the
// group, which lets a test tell the two places apart.
int Bursts(const SceneObject& holder) {
    int n = 0;
    for (int i = 0; i < holder.childCount(); ++i)
        n += holder.GetChild(i)->GetBehaviour<DestroyBoosterParticles>() != nullptr;
    return n;
}

// Compares by identity, so a different pooled arrow with the same name or tag does not match.
bool Listed(ArcheryWorld& a, const SceneObject* arrow) {
    auto& list = a.holder().arrows;
    return std::find(list.begin(), list.end(), arrow) != list.end();
}

} // namespace

TEST(MultiplierGate, OneFireArrowThroughAFiveGateBecomesFiveFireArrows) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = GateJson("x5", 5, 6)}));
    MultiplyArrow& gate = GateOf(a, "x5");
    EXPECT_EQ(gate.multiplierText->text, "x5");
    ASSERT_TRUE(gate.glow);
    EXPECT_FALSE(gate.glow->activeSelf()) << "nothing switches the glow on";

    SceneObject* arrow = a.Shoot(25);
    // The arrow burns before it reaches the gate, so the clones must take over its state at the
    // crossing.
    arrow->GetBehaviour<Arrow>()->SetArrowOnFire();
    int frames = a.StepUntil([&] { return a.holder().arrows.size() > 1; });
    ASSERT_GT(frames, 0);
    // The shot arrow counts as one of the five, so the gate adds 5 - 1 = 4 clones.
    EXPECT_EQ(a.holder().arrows.size(), 5u);
    EXPECT_EQ(a.supply().arrowsAmount, 2) << "clones cost nothing";
    Vector3 v = arrow->GetBehaviour<Arrow>()->rb->velocity();
    for (const Ref<SceneObject>& each : a.holder().arrows) {
        SceneObject* clone = each.get();
        if (clone == arrow) continue;
        SCOPED_TRACE(clone->name);
        EXPECT_EQ(clone->tag, "FireArrow");
        EXPECT_TRUE(clone->GetBehaviour<Arrow>()->fireArrow->activeSelf());
        EXPECT_EQ(clone->parent(), a.Root("Holder"));
        EXPECT_LT(Vector3::Distance(clone->GetBehaviour<Arrow>()->rb->velocity(), v), 1e-3f);
        Vector3 d = clone->position() - arrow->position();
        // The scatter reaches up to 3 units on each axis; the extra 0.001 allows for rounding.
        EXPECT_LE(std::abs(d.x), 3.001f);
        EXPECT_LE(std::abs(d.y), 3.001f);
        EXPECT_NEAR(d.z, 0, 1e-3f) << "the scatter is in world x and y only";
        EXPECT_TRUE(clone->activeSelf());
        const TrailRenderer* trail = clone->GetBehaviourInChildren<TrailRenderer>(true);
        ASSERT_NE(trail, nullptr);
        EXPECT_TRUE(trail->object().activeInHierarchy() && trail->enabled())
            << "a clone flies with the glow and trail of a shot arrow";
    }
    // Clones are recorded along with the arrow that made them, 1 + 4, although they appeared at
    // the gate instead of flying up to it.
    EXPECT_EQ(gate.checkedArrows.size(), 5u);
    EXPECT_EQ(Bursts(gate.object()), 1) << "no gate group: the burst stays on the gate";
    EXPECT_EQ(a.Taps(), 1);
    EXPECT_EQ(a.Plays(SoundEffect::GatePass), 1);
}

TEST(MultiplierGate, AOneGateMakesNoCloneButStillBurstsAndTaps) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = GateJson("x1", 1, 6)}));
    SceneObject* arrow = a.Shoot(25);
    MultiplyArrow& gate = GateOf(a, "x1");
    // A gate of one leaves the holder's count at 1, so the crossing has to be read from
    // checkedArrows instead.
    a.StepUntil([&] { return !gate.checkedArrows.empty(); });
    ASSERT_EQ(gate.checkedArrows.size(), 1u);
    EXPECT_EQ(gate.checkedArrows[0].get(), arrow);
    EXPECT_EQ(a.holder().arrows.size(), 1u);
    EXPECT_EQ(Bursts(gate.object()), 1);
    EXPECT_EQ(a.Taps(), 1);
}

TEST(MultiplierGate, ArrowsEnteringInOneFrameMakeOneBurstAndALaterOneAnother) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 10, .objects = GateJson("x1", 1, 6)}));
    MultiplyArrow& gate = GateOf(a, "x1");
    // No step runs between the shots, so the three arrows fly side by side and reach the gate
    // together.
    for (int i = 0; i < 3; ++i)
        a.Shoot(25);
    a.StepUntil([&] { return !gate.checkedArrows.empty(); });
    EXPECT_EQ(gate.checkedArrows.size(), 3u) << "the three entered in one frame";
    EXPECT_EQ(Bursts(gate.object()), 1);
    a.Shoot(25);
    a.StepUntil([&] { return gate.checkedArrows.size() == 4; });
    EXPECT_EQ(Bursts(gate.object()), 2);
}

TEST(MultiplierGate, ArrowsWithinOneSecondGiveOneTap) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 10, .objects = GateJson("x1", 1, 6)}));
    // Shots 12 frames apart cross the gate in different frames but well within one second of each
    // other.
    for (int i = 0; i < 3; ++i) {
        a.Shoot(25);
        a.w.Step(12);
    }
    a.w.Step(20);
    EXPECT_EQ(GateOf(a, "x1").checkedArrows.size(), 3u);
    EXPECT_EQ(a.Taps(), 1);
    // 3 x 12 + 20 = 56 frames have run since the first shot, less than a second, so the flag is
    // still down after the tap.
    EXPECT_FALSE(GateOf(a, "x1").isViabrate);
    a.w.StepSeconds(1);
    a.Shoot(25);
    a.w.Step(20);
    EXPECT_EQ(a.Taps(), 2) << "a second later taps again";
}

TEST(MultiplierGate, ClonesMultiplyAtTheNextGateButNotAtTheirOwn) {
    ArcheryWorld a;
    // Wide volumes, so every scattered clone passes the second gate too.
    ASSERT_TRUE(a.Load({.objects = GateJson("x3", 3, 6, 20) + GateJson("x2", 2, 14, 20)}));
    SceneObject* arrow = a.Shoot(30);
    // The second gate's volume ends at z 14.4, so by z 16 both counts are final. Clones share the
    // arrow's z, which makes the first arrow a fair measure for the whole group.
    a.StepUntil([&] { return arrow->position().z > 16; });
    EXPECT_EQ(a.holder().arrows.size(), 6u) << "1 x 3 x 2";
    EXPECT_EQ(GateOf(a, "x3").checkedArrows.size(), 3u);
    // Three arrows arrive and three clones are made here, and all six are recorded.
    EXPECT_EQ(GateOf(a, "x2").checkedArrows.size(), 6u);
    EXPECT_EQ(a.supply().arrowsAmount, 2);
}

TEST(MultiplierGate, AfterTheVolleyTheSamePooledArrowMultipliesAgain) {
    ArcheryWorld a;
    // Two objects are just enough for the arrow and its one clone, so the next volley has to reuse
    // them.
    ASSERT_TRUE(a.Load({.poolSize = 2, .objects = GateJson("x2", 2, 6)}));
    MultiplyArrow& gate = GateOf(a, "x2");
    SceneObject* first = a.Shoot(20);
    a.StepUntil([&] { return a.holder().arrows.size() == 2; });
    // One more frame shows that the record outlives the crossing itself and is not cleared while
    // arrows are in flight.
    a.w.Step();
    EXPECT_EQ(gate.checkedArrows.size(), 2u) << "kept while arrows fly";
    a.StepUntil([&] { return a.holder().arrows.empty(); });
    EXPECT_FALSE(a.supply().isArrowShoot);
    EXPECT_TRUE(gate.checkedArrows.empty()) << "forgotten in the frame no arrow flies";

    a.holder().ClearHolder(); // both back in the pool, idle
    SceneObject* again = a.Shoot(20);
    ASSERT_EQ(again, first) << "the ring hands out the same object";
    // The gate sees an object it has already recorded once, so a second arrow appears only if the
    // record was emptied between the volleys.
    a.StepUntil([&] { return a.holder().arrows.size() == 2; });
    EXPECT_EQ(a.holder().arrows.size(), 2u);
    EXPECT_TRUE(Listed(a, first));
}

TEST(MultiplierGate, BurstsGoToTheGateGroupAndNotAtTheFinish) {
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "at the finish" : "in a cluster");
        ArcheryWorld a;
        ASSERT_TRUE(
            a.Load({.objects = R"(
            {"name": "Platforms", "behaviours": [{"type": "PlatformManager", "isBossLevel": false}]},
            {"template": "templates/archery/gate_group.json", "name": "Group", "children": [
                {"name": "Multipliers", "children": [)" +
                               GateJson("x4", 4, 6, 3, "") + "]}]},",
                    .beforeFirstFrame = [&] { PlatformManager::instance->isFinish = finish; }}));
        SceneObject* group = a.Root("Group");
        MultiplyArrow& gate = *group->GetBehaviourInChildren<MultiplyArrow>();
        // The flag is set before the first frame, because the gate's choice of holder is checked
        // here before a shot is fired.
        EXPECT_EQ(gate.boosterHolder.get(), finish ? &gate.object() : group);
        a.Shoot(25);
        a.StepUntil([&] { return a.holder().arrows.size() > 1; });
        EXPECT_EQ(a.holder().arrows.size(), 4u) << "the final gate multiplies as any other";
        // At the finish neither the group nor the gate gets a burst, even though boosterHolder
        // then points at the gate itself.
        EXPECT_EQ(Bursts(*group), finish ? 0 : 1);
        EXPECT_EQ(Bursts(gate.object()), 0);
    }
}

// The same seed and the same shots scatter the clones the same way.
TEST(MultiplierGate, TheScatterRepeatsWithTheSeed) {
    // Each run builds its own world, so the seed is the only thing that differs between the runs.
    auto run = [](uint64_t seed) {
        ArcheryWorld a(seed);
        // ASSERT_TRUE cannot be used here, because it returns without a value and this lambda
        // returns a vector.
        EXPECT_TRUE(a.Load({.objects = GateJson("x6", 6, 6)}));
        a.Shoot(25);
        // Positions are taken in the frame the clones appear, when the scatter has just been
        // applied.
        a.StepUntil([&] { return a.holder().arrows.size() > 1; });
        std::vector<Vector3> at;
        for (const Ref<SceneObject>& each : a.holder().arrows)
            at.push_back(each->position());
        return at;
    };
    std::vector<Vector3> first = run(7), second = run(7), other = run(8);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// A pool smaller than the gate's number gives what it holds, and the gate says
// so once, with how many of its clones it made.
TEST(MultiplierGate, APoolSmallerThanTheNumberIsOneWarningWithTheCount) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.poolSize = 3, .objects = GateJson("x5", 5, 6)}));
    // Both volleys pass the same gate, so a warning for each volley would show up as a count of
    // two.
    for (int shot = 0; shot < 2; ++shot) {
        a.Shoot(25);
        a.StepUntil([&] { return a.holder().arrows.empty(); });
    }
    int warnings = 0;
    // Comparing the find result with 0 accepts only messages that begin with these words.
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Warning && line.message.find("MultiplyArrow on") == 0) {
            ++warnings;
            EXPECT_NE(line.message.find("3 of 4 clones made"), std::string::npos) << line.message;
        }
    EXPECT_EQ(warnings, 1);
}
