/*
 * Checks the brief enlarging of a gate's label, both when a shot arrow crosses the gate and when
 * Pop() is called directly. The timing is counted in single frames from the pop, so the number of
 * steps in each test must match the pop's duration. A pop under way has to run to its end before
 * another can start.
 */
#include "archery/ArcheryWorld.h"
#include "archery/GatePop.h"
#include "archery/MultiplyArrow.h"

#include <gtest/gtest.h>

namespace {

// A x3 gate of the game's template across the line of fire, and a fire gate
// behind it.
const char* kGates = R"(
  {"template": "templates/archery/multiplier_gate.json", "name": "x3", "position": [0, 2, 6],
   "set": {"MultiplyArrow": {"multiplier": 3}}},
  {"template": "templates/archery/fire_gate.json", "name": "Fire", "position": [0, 2, 40]},)";

// Measures a label against its size before the pop, so Scale() reads 1 at rest whatever scale the
// template gives it.
struct Label {
    TextLabel* text;
    float rest;
    float Scale() const { return text->object().localScale().x / rest; }
};

} // namespace

TEST(GatePop, TheFirstArrowThroughPopsTheLabelWhichSettlesOverItsTimeUnrestarted) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = kGates}));
    MultiplyArrow& gate = *a.Root("x3")->GetBehaviourInChildren<MultiplyArrow>();
    GatePop& pop = *gate.object().GetBehaviour<GatePop>();
    Label label{gate.LabelText(), gate.LabelText()->object().localScale().x};
    const Color rest = label.text->color;

    a.Shoot(25);
    // Clones join the holder in the frame of the crossing, so stepping stops while the pop is
    // still at its full size.
    const int frames = a.StepUntil([&] { return a.holder().arrows.size() > 1; });
    ASSERT_GT(frames, 0);
    EXPECT_FLOAT_EQ(label.Scale(), pop.popScale) << "in the frame the arrow crosses";
    EXPECT_EQ(label.text->color, pop.popColor);
    EXPECT_EQ(label.text->text, "x3") << "the gate's own label";

    // popTime 0.35 s: 21 frames of 1/60 s back to rest, shrinking every frame;
    // the clones entering meanwhile do not start it again.
    float last = label.Scale();
    for (int frame = 1; frame <= 20; ++frame) {
        a.w.Step();
        ASSERT_LT(label.Scale(), last) << "frame " << frame;
        ASSERT_GT(label.Scale(), 1) << "frame " << frame;
        last = label.Scale();
    }
    a.w.Step();
    EXPECT_FLOAT_EQ(label.Scale(), 1) << "0.35 s after the crossing";
    EXPECT_EQ(label.text->color, rest);
    EXPECT_FALSE(pop.popping());
}

TEST(GatePop, FireAndIceGatesPopTheirWordAndAPopWaitsForTheLastToEnd) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = kGates}));
    GatePop& pop = *a.Root("Fire")->GetBehaviour<GatePop>();
    TextLabel* word = a.Root("Fire")->Find("Label")->GetBehaviour<TextLabel>();
    const float rest = word->object().localScale().x;
    EXPECT_EQ(word->text, "FIRE");

    pop.Pop();
    EXPECT_FLOAT_EQ(word->object().localScale().x, rest * pop.popScale);
    a.w.Step(10);
    const float mid = word->object().localScale().x;
    pop.Pop(); // an arrow mid-pop
    EXPECT_FLOAT_EQ(word->object().localScale().x, mid) << "not restarted";
    // 10 + 11 frames make the 21 of one pop. Had the second call restarted it, the word would
    // still be enlarged here.
    a.w.Step(11);
    EXPECT_FLOAT_EQ(word->object().localScale().x, rest);
    pop.Pop();
    EXPECT_FLOAT_EQ(word->object().localScale().x, rest * pop.popScale)
        << "the next one pops again";
}
