/*
 * Runs small scene behaviours in a world stepped by hand and reads what they did to their objects.
 * The game's types are registered before each test; a test then loads a scene from inline JSON or
 * creates objects directly, advances time and checks the result. Expected times are frame counts:
 * at 0.1 s a frame, ten steps make one second. The AutoDestroy tests watch their objects through a
 * Ref, which turns false once the object is gone. Roots are fetched by index, so the order of
 * objects in the JSON matters.
 */
#include "GameTypes.h"
#include "kit/AutoDestroy.h"
#include "kit/NeaonActivator.h"
#include "kit/ObjectRotateControl.h"
#include "kit/Spliter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SmallBehaviours : public ::testing::Test {
protected:
    // The JSON scenes name behaviours by type, so the names have to be registered before a test
    // body loads one.
    void SetUp() override { RegisterGameTypes(); }
    TestWorld w{1, 0.1};
};

TEST_F(SmallBehaviours, GameTypesNameEveryKitBehaviour) {
    for (const char* name : {"PoolManager", "PoolObject", "PoolGenerator", "AutoDestroy",
                             "NeaonActivator", "ObjectRotateControl", "Spliter", "SaveLoadSystem"})
        EXPECT_NE(BehaviourTypes::Find(name), nullptr) << name;
}

TEST_F(SmallBehaviours, AutoDestroyRemovesItsObjectOneSecondAfterEnabling) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Burst", "behaviours": [{"type": "AutoDestroy"}]},
        {"name": "Slow", "behaviours": [{"type": "AutoDestroy", "sec": 2.5}]}]})");
    ASSERT_NE(s, nullptr);
    // A raw pointer would dangle after the destruction; the Ref can still be asked.
    Ref<SceneObject> burst = s->GetRootObjects()[0];
    Ref<SceneObject> slow = s->GetRootObjects()[1];
    EXPECT_FLOAT_EQ(burst->GetBehaviour<AutoDestroy>()->sec, 1.0f);
    w.Step(9); // 0.9 s
    EXPECT_TRUE(burst);
    w.Step(1);
    EXPECT_FALSE(burst) << "gone at the end of the frame one second on";
    // Frames add up over the whole test: 10 before this and 14 here make 2.4 s, so the next step
    // reaches the 2.5 s of "Slow".
    w.Step(14); // 2.4 s
    EXPECT_TRUE(slow);
    w.Step(1);
    EXPECT_FALSE(slow);
}

TEST_F(SmallBehaviours, AutoDestroyEachEnablingSchedulesOneDestructionAndTheFirstWins) {
    SceneObject* o = w->CreateObject("o");
    // Switched off before the behaviour is added, so that adding it does not count as an enabling
    // and start the countdown.
    o->SetActive(false);
    AutoDestroy* a = o->AddBehaviour<AutoDestroy>();
    a->sec = 1;
    Ref<SceneObject> ref = o;
    w.Step(20);
    EXPECT_TRUE(ref) << "nothing scheduled while it was never enabled";
    o->SetActive(true); // due at +1.0 s
    w.Step(5);
    // Switching off does not cancel the destruction already scheduled. The first enabling is at 0
    // s and the second at 0.5 s, so they fall due at 1.0 s and 0.5 + 3 = 3.5 s. The object must
    // still be there after 5 + 4 frames and gone after the tenth.
    o->SetActive(false);
    a->sec = 3;
    o->SetActive(true); // due at +3.5 s, but the first one comes first
    w.Step(4);
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(SmallBehaviours, NeaonActivatorSwitchesItsGlow) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Ring", "behaviours": [{"type": "NeaonActivator", "_neonObject": {"ref": "glow"}}],
         "children": [{"id": "glow", "name": "Glow", "active": false}]},
        {"name": "Bare", "behaviours": [{"type": "NeaonActivator"}]}]})");
    ASSERT_NE(s, nullptr);
    SceneObject* ring = s->GetRootObjects()[0];
    auto* neon = ring->GetBehaviour<NeaonActivator>();
    SceneObject* glow = ring->GetChild(0);
    neon->Activate();
    EXPECT_TRUE(glow->activeSelf());
    // A second call must leave the glow on; a toggle would switch it off here.
    neon->Activate();
    EXPECT_TRUE(glow->activeSelf());
    neon->Deactivate();
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_TRUE(ring->activeSelf()) << "only the glow is switched";

    // "Bare" sets no _neonObject, so both calls must cope with an empty reference.
    auto* bare = s->GetRootObjects()[1]->GetBehaviour<NeaonActivator>();
    bare->Activate();
    bare->Deactivate();
    Destroy(*glow);
    // The step lets the destruction finish before the reference is used again.
    w.Step();
    neon->Activate(); // the glow is gone: nothing to switch
}

TEST_F(SmallBehaviours, SpliterPropertiesReadTheFields) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "--- Enemies ---", "behaviours": [{"type": "Spliter"}]},
        {"name": "--- Gates ---", "behaviours": [{"type": "Spliter", "textColor": "#FF0000",
          "backgroundColor": "#00000080", "textAlignment": "UpperRight", "extend": true}]}]})");
    ASSERT_NE(s, nullptr);
    // The first separator gives no properties, so these are the defaults; the second sets all
    // four.
    auto* plain = s->GetRootObjects()[0]->GetBehaviour<Spliter>();
    EXPECT_EQ(plain->TextColor(), Color::white());
    EXPECT_EQ(plain->BackgroundColor(), Color::black());
    EXPECT_EQ(plain->TextAlignment(), Spliter::TextAnchor::MiddleCenter);
    EXPECT_FALSE(plain->Extend());
    auto* set = s->GetRootObjects()[1]->GetBehaviour<Spliter>();
    EXPECT_EQ(set->TextColor(), Color::red());
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(set->BackgroundColor().a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(set->TextAlignment(), Spliter::TextAnchor::UpperRight);
    EXPECT_TRUE(set->Extend());
}

TEST_F(SmallBehaviours, SpliterMovesItsChildrenToTheTopLevelEachFrame) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Separator", "position": [0, 10, 0], "behaviours": [{"type": "Spliter"}],
         "children": [{"name": "A", "position": [1, 0, 0]}, {"name": "B", "children": [{"name": "C"}]}]}]})");
    ASSERT_NE(s, nullptr);
    SceneObject* sep = s->GetRootObjects()[0];
    // The children are fetched before the step, because afterwards the separator has none left to
    // index.
    SceneObject* a = sep->GetChild(0);
    SceneObject* b = sep->GetChild(1);
    w.Step();
    EXPECT_EQ(sep->childCount(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->childCount(), 1) << "only direct children are detached";
    // A stood at (1, 0, 0) under a parent at (0, 10, 0), so its world position is (1, 10, 0).
    // Detaching without adjusting the local position would drop y to 0.
    EXPECT_NEAR(a->position().y, 10, 1e-5) << "world placement kept";
    // The roots are now Separator, A and B; C stays below B.
    EXPECT_EQ(s->rootCount(), 3);

    // Attached after the first detaching, which shows that the work is repeated and not done once
    // at the start.
    SceneObject* late = w->CreateObject("Late");
    late->SetParent(sep);
    w.Step();
    EXPECT_EQ(late->parent(), nullptr);
}

// The heading of `o` about the world's y axis, in degrees, from its forward direction.
float Heading(const SceneObject& o) {
    // With x first and z second, a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The result
    // lies between -180 and 180, so larger turns wrap round.
    Vector3 f = o.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

TEST_F(SmallBehaviours, ObjectRotateControlTurnsOnceOrForEver) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Once", "behaviours": [{"type": "ObjectRotateControl", "_rotateValue": [0, 90, 0],
                                         "_rotateSpeed": 1}]},
        {"name": "Eased", "behaviours": [{"type": "ObjectRotateControl", "_rotateValue": [0, 90, 0],
                                          "_rotateSpeed": 1, "_rotateEaseType": "InQuad"}]},
        {"name": "Spinner", "behaviours": [{"type": "ObjectRotateControl", "_isLoop": true,
                                            "_rotateValue": [0, 60, 0], "_rotateSpeed": 0.5}]}]})");
    ASSERT_NE(s, nullptr);
    SceneObject* once = s->GetRootObjects()[0];
    SceneObject* eased = s->GetRootObjects()[1];
    SceneObject* spinner = s->GetRootObjects()[2];
    EXPECT_TRUE(once->GetBehaviour<ObjectRotateControl>()->_rotateSequence.IsActive())
        << "made on creation";
    w.Step(5);
    EXPECT_NEAR(Heading(*once), 45, 1);
    // InQuad squares the progress: at half time 0.5 * 0.5 * 90 = 22.5 degrees, while the turn
    // without a named ease is at 45.
    EXPECT_NEAR(Heading(*eased), 22.5, 1);
    w.Step(5);
    EXPECT_NEAR(Heading(*once), 90, 0.5);
    EXPECT_NEAR(Heading(*eased), 90, 0.5);
    w.Step(10);
    EXPECT_NEAR(Heading(*once), 90, 0.5) << "without a loop it turns once and stops";
    EXPECT_FALSE(once->GetBehaviour<ObjectRotateControl>()->_rotateSequence.IsActive());
    // 2 s at 60 degrees per 0.5 s: 240 degrees, that is a heading of -120.
    EXPECT_NEAR(Heading(*spinner), -120, 1) << "each loop adds another turn";
    // The spinner makes 120 degrees a second, so 0.3 s adds 36: -120 + 36 = -84.
    w.Step(3);
    EXPECT_NEAR(Heading(*spinner), -84, 1);
}

TEST_F(SmallBehaviours, ObjectRotateControlWithoutDurationDoesNotHang) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Spinner", "behaviours": [{"type": "ObjectRotateControl", "_isLoop": true,
                                            "_rotateValue": [0, 30, 0], "_rotateSpeed": 0}]}]})");
    ASSERT_NE(s, nullptr);
    // Coming back from these steps is half of the check: a loop of zero length could otherwise go
    // round for ever within one frame. The finite heading then rules out a division by the zero
    // duration that reached the rotation.
    w.Step(3);
    EXPECT_TRUE(std::isfinite(Heading(*s->GetRootObjects()[0])));
}

TEST_F(SmallBehaviours, ObjectRotateControlEndsWithItsObject) {
    Scene* s = w.LoadJson(R"({"objects": [
        {"name": "Spinner", "behaviours": [{"type": "ObjectRotateControl", "_isLoop": true,
                                            "_rotateValue": [0, 0, 30], "_rotateSpeed": 0.2}]}]})");
    ASSERT_NE(s, nullptr);
    SceneObject* spinner = s->GetRootObjects()[0];
    // Held in a local variable, so it can still be asked after the behaviour that owned the field
    // is destroyed.
    Sequence sequence = spinner->GetBehaviour<ObjectRotateControl>()->_rotateSequence;
    // 0.3 s is past the first round of 0.2 s, so an active sequence here is one that loops.
    w.Step(3);
    EXPECT_TRUE(sequence.IsActive());
    Destroy(*spinner);
    w.Step(3);
    EXPECT_FALSE(sequence.IsActive());
}

} // namespace
