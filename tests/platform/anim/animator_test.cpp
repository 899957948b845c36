/*
 * Drives an Animator from controllers written as inline JSON and checks its state, its clip time
 * and the pose it writes. A test builds a figure with one child, sets parameters, steps the world
 * and reads the child's transform; the animator system does the work in those steps. Steps are
 * 0.125 s, so expected values can be worked out by hand. A state entered through a transition
 * starts at time 0 in the step that enters it and moves on from the next one, whereas a default or
 * directly played state already advances in its first step.
 */
#include "AnimTestSupport.h"

#include <cmath>

namespace {

// Each clip holds the child "Body" at a fixed x, so the pose tells the state.
const char* kMachine = R"({
  "parameters": [
    {"name": "Pull", "type": "bool"}, {"name": "Jump", "type": "trigger"},
    {"name": "DieVar", "type": "int"}, {"name": "Power", "type": "float"},
    {"name": "IsDead", "type": "bool"}],
  "clips": {
    "Idle": {"length": 1, "loop": true, "curves": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0]]}]},
    "Pull": {"length": 1, "loop": true, "curves": [{"path": "Body", "property": "position", "keys": [[0, 1, 0, 0]]}]},
    "Jump": {"length": 0.5, "curves": [{"path": "Body", "property": "position", "keys": [[0, 2, 0, 0]]}]},
    "Die1": {"length": 1, "curves": [{"path": "Body", "property": "position", "keys": [[0, 3, 0, 0]]}]},
    "Die2": {"length": 1, "curves": [{"path": "Body", "property": "position", "keys": [[0, 4, 0, 0]]}]},
    "Strong": {"length": 1, "loop": true, "curves": [{"path": "Body", "property": "position", "keys": [[0, 5, 0, 0]]}]}
  },
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
      {"to": "Pull", "conditions": [{"parameter": "Pull", "mode": "true"}]},
      {"to": "Jump", "conditions": [{"parameter": "Jump"}]},
      {"to": "Strong", "conditions": [{"parameter": "Power", "mode": "greater", "value": 0.5}]}]},
    {"name": "Pull", "clip": "Pull", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Pull", "mode": "false"}]}]},
    {"name": "Jump", "clip": "Jump", "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Die1", "clip": "Die1"},
    {"name": "Die2", "clip": "Die2"},
    {"name": "Strong", "clip": "Strong", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Power", "mode": "less", "value": 0.5}]}]}
  ],
  "anyState": [
    {"to": "Die1", "conditions": [{"parameter": "IsDead", "mode": "true"}, {"parameter": "DieVar", "mode": "equals", "value": 1}]},
    {"to": "Die2", "conditions": [{"parameter": "IsDead", "mode": "true"}, {"parameter": "DieVar", "mode": "equals", "value": 2}]}
  ],
  "defaultState": "Idle"
})";

// Holds the world and the animated child. The curves find their target by the path "Body" below
// the object with the Animator, so the child's name has to match the JSON.
class AnimatorTest : public ::testing::Test {
protected:
    // The child is attached before the controller is set, so its path exists by then. JSON that
    // does not parse is recorded as a failure by ParseOrFail, but the test goes on with a null
    // controller.
    Animator* Make(const std::string& json) {
        SceneObject* root = w->CreateObject("Figure");
        body = w->CreateObject("Body");
        body->SetParent(root, false);
        Animator* a = root->AddBehaviour<Animator>();
        a->SetController(ParseOrFail(json));
        return a;
    }
    // The local position is read because curves place the child relative to its parent.
    float X() const { return body->localPosition().x; }

    // The default step of 0.125 s is exact in binary, so sums of steps carry no rounding error and
    // can be compared closely with times such as 0.5 s.
    AnimWorld w;
    SceneObject* body = nullptr;
};

TEST_F(AnimatorTest, BoolConditionsSwitchStatesBothWays) {
    Animator* a = Make(kMachine);
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetBool("Pull", true);
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Pull");
    EXPECT_FLOAT_EQ(X(), 1);
    a->SetBool("Pull", false);
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimatorTest, TriggerWaitsForItsTransitionAndIsConsumedOnce) {
    Animator* a = Make(kMachine);
    a->SetBool("Pull", true);
    w.Step();
    a->SetTrigger("Jump"); // no transition from Pull tests it: it stays set
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Pull");
    EXPECT_TRUE(a->GetBool("Jump"));
    a->SetBool("Pull", false);
    // One step takes at most one transition here: this one goes from Pull to Idle, and the waiting
    // trigger is used only by the next.
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Jump");
    // Taking the transition clears the trigger. Were it still set, Idle would leave for Jump again
    // as soon as the clip ended.
    EXPECT_FALSE(a->GetBool("Jump"));
    // Exit time 1 of a 0.5 s clip: back in Idle after four 0.125 s steps, and it stays there.
    w.Step(3);
    // Three steps after entering, the clip is at 0.375 of 0.5 s, a normalized time of 0.75 and
    // short of the exit time.
    EXPECT_EQ(a->currentStateName(), "Jump");
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    w.Step(8);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    Animator* a = Make(kMachine);
    a->SetTrigger("Jump");
    a->ResetTrigger("Jump");
    // Two steps leave room for the default state to start and for a trigger that was still set to
    // act.
    w.Step(2);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionPicksByIntAndDoesNotReenter) {
    Animator* a = Make(kMachine);
    // Leaves Idle first, so the death transition is shown to work from a state that has no
    // transition of its own to Die2.
    a->SetBool("Pull", true);
    w.Step();
    a->SetInteger("DieVar", 2);
    a->SetBool("IsDead", true);
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Die2");
    EXPECT_FLOAT_EQ(X(), 4);
    // The conditions for Die2 still hold during these steps. Entering it again each time would
    // keep its clip at the start, and the normalized time below would be 0.
    w.Step(4);
    EXPECT_EQ(a->currentStateName(), "Die2");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f); // four steps of 0.125 s in a 1 s clip
}

TEST_F(AnimatorTest, FloatConditionsCompareWithTheThreshold) {
    Animator* a = Make(kMachine);
    a->SetFloat("Power", 0.5f); // not greater than 0.5
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetFloat("Power", 0.7f);
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Strong");
    EXPECT_FLOAT_EQ(a->GetFloat("Power"), 0.7f);
    a->SetFloat("Power", 0.2f);
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Animator* a = Make(kMachine);
    a->SetBool("Nope", true);
    a->SetBool("Nope", true);
    a->SetFloat("Pull", 1); // Pull is a bool
    a->SetFloat("Pull", 1);
    // The float 1 must not be turned into true.
    EXPECT_FALSE(a->GetBool("Pull"));
    // Each find adds 1 when the line contains the text and 0 otherwise. Both wrong calls were made
    // twice, so a count of 1 shows that the repeat was silent.
    int nope = 0, mistyped = 0;
    for (const LogLine& line : Log::Lines()) {
        if (line.level != LogLevel::Warning) continue;
        nope += line.message.find("\"Nope\"") != std::string::npos;
        mistyped += line.message.find("\"Pull\" is a bool, not a float") != std::string::npos;
    }
    EXPECT_EQ(nope, 1);
    EXPECT_EQ(mistyped, 1);
    a->Play("Nowhere");
    // An unknown state name leaves the current state alone, while a known one takes effect at
    // once, without a step in between.
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->Play("Strong");
    EXPECT_EQ(a->currentStateName(), "Strong");
}

TEST_F(AnimatorTest, CrossFadeBlendsPositionAndRotation) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "clips": {
        "A": {"length": 1, "loop": true, "curves": [
          {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0]]},
          {"path": "Body", "property": "rotation", "keys": [[0, 0, 0, 0]]}]},
        "B": {"length": 1, "loop": true, "curves": [
          {"path": "Body", "property": "position", "keys": [[0, 10, 0, 0]]},
          {"path": "Body", "property": "rotation", "keys": [[0, 0, 90, 0]]}]}},
      "states": [
        {"name": "A", "clip": "A", "transitions": [
          {"to": "B", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "true"}]}]},
        {"name": "B", "clip": "B"}]
    })");
    w.Step();
    a->SetBool("Go", true);
    w.Step(); // the fade starts at weight 0
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->nextStateName(), "B");
    EXPECT_FLOAT_EQ(X(), 0);
    // The weight is now 0.25 / 0.5 = 0.5, which gives x = 5 between 0 and 10 and a turn of 45
    // between 0 and 90 degrees. Until the fade ends, the state being left is still the current one
    // and the target is the next one.
    w.Step(2); // 0.25 s of 0.5 s
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->currentStateName(), "A");
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_EQ(body->localRotation(), Quaternion::Euler(0, 45, 0));
    // Another 0.25 s completes the fade, and only then does B become the current state.
    w.Step(2);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->currentStateName(), "B");
    EXPECT_NEAR(X(), 10, 1e-4);
    EXPECT_EQ(body->localRotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(AnimatorTest, CurvesInterpolateLinearSmoothAndAsRotations) {
    Animator* a = Make(R"({
      "clips": {"Move": {"length": 1, "curves": [
        {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 8, 0, 0]]},
        {"path": "Body", "property": "scale", "interpolation": "smooth", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]},
        {"path": "Body", "property": "rotation", "keys": [[0, 0, 0, 0, 1], [1, 0, 0.7071068, 0, 0.7071068]]},
        {"path": "", "property": "rotation", "keys": [[0, 0, 170, 0], [1, 0, 190, 0]]}]}},
      "states": [{"name": "Move", "clip": "Move"}]
    })");
    w.Step(2); // 0.25 s
    // A quarter of the way from 0 to 8.
    EXPECT_NEAR(X(), 2, 1e-5);
    // Smoothstep is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, added to the starting
    // scale of 1.
    EXPECT_NEAR(body->localScale().x, 1.15625f, 1e-5); // smoothstep(0.25)
    // Keys with four numbers after the time are quaternions; the last one is a turn of 90 degrees
    // about y, and a quarter of it is 22.5.
    EXPECT_EQ(body->localRotation(), Quaternion::Euler(0, 22.5f, 0));
    // 170 to 190 degrees is a 20 degree turn through 180, not 340 the long way.
    EXPECT_EQ(a->object().localRotation(), Quaternion::Euler(0, 175, 0));
    // Twelve steps in all make 1.5 s, past the clip's length of 1 s, and it has no loop flag.
    w.Step(10); // a clip played once holds its last pose
    EXPECT_NEAR(X(), 8, 1e-5);
    EXPECT_EQ(a->object().localRotation(), Quaternion::Euler(0, 190, 0));
}

// The expected x is 10 * 0.25 s * 2 * parameter * animatorSpeed. A parameter of 0.5 at animator
// speed 1 gives 2.5, and a parameter of 0 freezes the clip at its first pose.
struct SpeedCase {
    float parameter;
    float animatorSpeed;
    float x; // after 0.25 s of a clip moving x from 0 to 10 over 1 s, state speed 2
};

// Takes the figure and world from AnimatorTest and adds only the parameter.
class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, StateSpeedIsMultipliedByItsFloatParameter) {
    Animator* a = Make(R"({
      "parameters": [{"name": "AnimationSpeed", "type": "float", "default": 1}],
      "clips": {"Die": {"length": 1, "curves": [
        {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]}},
      "states": [{"name": "Die", "clip": "Die", "speed": 2, "speedParameter": "AnimationSpeed"}]
    })");
    a->SetFloat("AnimationSpeed", GetParam().parameter);
    a->speed = GetParam().animatorSpeed;
    w.Step(2);
    EXPECT_NEAR(X(), GetParam().x, 1e-5);
    // The clip lasts 1 s and x runs evenly from 0 to 10, so x / 10 is the normalized time.
    EXPECT_NEAR(a->normalizedTime(), GetParam().x / 10, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{1, 1, 5}, SpeedCase{0.5f, 1, 2.5f},
                                           SpeedCase{0, 1, 0}, SpeedCase{1, 0.5f, 2.5f}));

TEST_F(AnimatorTest, AnimatorSystemUsesScaledTime) {
    Animator* a = Make(kMachine);
    a->Play("Die1");
    // Four steps are 0.5 s of real time but 0.25 s of scaled time, a quarter of the 1 s clip.
    w->clock().timeScale = 0.5f;
    w.Step(4);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
}

} // namespace
