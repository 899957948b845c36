// The split gate: each arrow crossing it becomes two, fanned 8° to either side
// of its flight, once per gate and volley.
#include "archery/ArcheryWorld.h"
#include "archery/ArrowGate.h"
#include "archery/SplitGate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A split gate of the game's template across the line of fire (y 2, along +z).
std::string SplitJson(const std::string& name, float z, float size = 3) {
    return R"({"template": "templates/archery/split_gate.json", "name": ")" + name +
           R"(", "position": [0, 2, )" + std::to_string(z) + R"(],
        "set": {"Circle/Frame/Volume:BoxCollider": {"size": [)" +
           std::to_string(size) + ", " + std::to_string(size) + R"(, 0.8]}}},)";
}

// The heading of a velocity about the world's up, in degrees from +z.
float Yaw(Vector3 v) {
    return Vector3::SignedAngle(Vector3(0, 0, 1), Vector3(v.x, 0, v.z), Vector3::up());
}

std::vector<float> Yaws(ArcheryWorld& a) {
    std::vector<float> out;
    for (const Ref<SceneObject>& each : a.holder().arrows)
        out.push_back(Yaw(each->GetBehaviour<Arrow>()->rb->velocity()));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(SplitGate, DescribesItselfAsTwoArrowsFannedEightDegrees) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = SplitJson("Split", 6)}));
    const std::vector<ArrowGate*> gates = a.w->components().All<ArrowGate>();
    ASSERT_EQ(gates.size(), 1u);
    const ArrowGate& gate = *gates[0];
    const GateEffect e = gate.Effect();
    EXPECT_EQ(e.arrows, 2);
    EXPECT_EQ(e.fanDegrees, 8);
    EXPECT_EQ(e.scatter, 0);
    EXPECT_FALSE(e.kind);
    EXPECT_EQ(gate.Label(), "SPLIT");
    ASSERT_NE(gate.LabelText(), nullptr);
    EXPECT_EQ(gate.LabelText()->text, "SPLIT");
    EXPECT_NE(gate.Glow(), nullptr) << "the preview lights it";
    EXPECT_EQ(gate.ClonePrefab(), a.supply().arrowPref.get());
    EXPECT_EQ(gate.object().layer(), a.w->layers().NameToLayer("Multiplier"))
        << "on the layer the preview's rays test";
}

// Frame by frame: one arrow up to the frame it enters, two from that frame on,
// turned 8° to either side at the speed the arrow had, both of its kind.
TEST(SplitGate, AnArrowEnteringBecomesTwoFannedInTheSameFrame) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = SplitJson("Split", 6)}));
    SceneObject* arrow = a.Shoot(25);
    arrow->GetBehaviour<Arrow>()->SetArrowOnIce();
    const auto& gate = *a.Root("Split")->GetBehaviourInChildren<SplitGate>();
    float speed = 0;
    int frame = 0;
    for (; frame < 120 && a.holder().arrows.size() == 1; ++frame) {
        const Vector3 v = arrow->GetBehaviour<Arrow>()->rb->velocity();
        speed = v.magnitude();
        ASSERT_NEAR(Yaw(v), 0, 1e-3f) << "straight on before the gate, frame " << frame;
        a.w.Step();
    }
    ASSERT_EQ(a.holder().arrows.size(), 2u) << "never split";
    EXPECT_NEAR(arrow->position().z, 6, 1.5f) << "split at the gate";
    const std::vector<float> yaws = Yaws(a);
    EXPECT_NEAR(yaws[0], -8, 1e-2f);
    EXPECT_NEAR(yaws[1], 8, 1e-2f);
    EXPECT_LT(Yaw(arrow->GetBehaviour<Arrow>()->rb->velocity()), 0) << "the arrow takes the left";
    for (const Ref<SceneObject>& each : a.holder().arrows) {
        EXPECT_EQ(each->tag, "IceArrow");
        EXPECT_NEAR(each->GetBehaviour<Arrow>()->rb->velocity().magnitude(), speed, 0.5f);
        EXPECT_NEAR(Yaw(each->forward()), Yaw(each->GetBehaviour<Arrow>()->rb->velocity()), 0.5f)
            << "nose along its new flight";
    }
    EXPECT_EQ(gate.checkedArrows.size(), 2u);
    EXPECT_EQ(a.supply().arrowsAmount, 2) << "the clone costs nothing";

    a.w.Step(30);
    EXPECT_EQ(a.Root("Holder")->childCount(), 2) << "neither splits again at its own gate";
}

TEST(SplitGate, TwoSplitGatesMakeFourArrowsFannedSixteenDegrees) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = SplitJson("First", 5, 12) + SplitJson("Second", 10, 12)}));
    a.Shoot(30);
    a.StepUntil([&] { return a.holder().arrows.size() == 4; }, 120);
    ASSERT_EQ(a.holder().arrows.size(), 4u);
    const std::vector<float> yaws = Yaws(a);
    const float expected[] = {-16, 0, 0, 16};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(yaws[size_t(i)], expected[i], 2e-2f) << i;
}
