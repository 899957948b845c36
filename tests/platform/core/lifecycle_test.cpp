/*
 * Pins the order in which the world calls behaviour hooks and system phases, and when objects
 * start and die. Recorder and PhaseSystem append a line to one shared trace for every call; the
 * tests step the world frame by frame and compare that trace with the expected sequence. Creating
 * and enabling happen at once on an active object, while starting and destroying wait for their
 * point in a frame.
 */
#include "support/TestWorld.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

namespace {

// Records every hook as "<object name>.<hook>".
class Recorder : public Behaviour {
public:
    // The object's name is read at the time of the call, so one trace can hold several objects and
    // still be filtered by name.
    void Note(const char* hook) { Trace().push_back(object().name + "." + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
};

class Early : public Recorder {
public:
    // Lower values run first. A plain Recorder declares no order and is expected to fall between
    // Early and Late.
    static constexpr int executionOrder = -10;
};
class Late : public Recorder {
public:
    static constexpr int executionOrder = 10;
};

// Makes a Recorder child in its first OnUpdate, or in its first fixed step.
class Spawner : public Behaviour {
public:
    // Chooses the phase that spawns; `done` limits it to a single object. A test sets this after
    // AddBehaviour and before the first step.
    bool inFixed = false;
    bool done = false;
    void Make() {
        done = true;
        SceneObject* o = world().CreateObject("spawned");
        o->AddBehaviour<Recorder>();
    }
    void OnUpdate() override {
        if (!inFixed && !done) Make();
    }
    void OnFixedUpdate() override {
        if (inFixed && !done) Make();
    }
};

class PhaseSystem : public WorldSystem {
public:
    void Input(World&) override { Trace().push_back("sys.input"); }
    void FixedStep(World&) override { Trace().push_back("sys.physics"); }
    void Animate(World&) override { Trace().push_back("sys.animate"); }
    void Late(World&) override { Trace().push_back("sys.late"); }
    void EndOfFrame(World&) override { Trace().push_back("sys.end"); }
    void Render(World&) override { Trace().push_back("sys.render"); }
};

// The loop waits before its first note, so the frame that starts the routine adds nothing to the
// trace.
class RoutineNoter : public Behaviour {
public:
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            Trace().push_back(object().name + ".routine");
        }
    }
    void OnStart() override { StartRoutine(Loop()); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The trace is shared by all tests, so lines left by an earlier one must go.
    void SetUp() override { Trace().clear(); }
    // The second argument is the frame length in seconds: 24 steps make 0.48 s in the delayed
    // destroy test.
    TestWorld w{1, 0.02};
};

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrder) {
    w->AddSystem(std::make_unique<PhaseSystem>());
    SceneObject* o = w->CreateObject("a");
    o->AddBehaviour<Recorder>();
    o->AddBehaviour<RoutineNoter>();
    // Both hooks ran inside AddBehaviour, before any frame.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.create", "a.enable"}));
    w.Step(1); // first frame: start; the routine's first wait ends next frame
    // Drops the start-up lines, so the comparison below covers one ordinary frame.
    Trace().clear();
    w.Step(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"sys.input", "a.fixed", "sys.physics", "a.update",
                                                 "a.routine", "sys.animate", "a.late", "sys.late",
                                                 "sys.end", "sys.render"}));
}

TEST_F(LifecycleTest, ExecutionOrderIsClassOrderThenCreationOrder) {
    SceneObject* o = w->CreateObject("x");
    // Late is added first and Early third, so creation order alone would give a different result.
    // The two plain Recorders share a class order and keep the order in which they were created.
    w->CreateObject("late")->AddBehaviour<Late>();
    o->AddBehaviour<Recorder>();
    w->CreateObject("early")->AddBehaviour<Early>();
    w->CreateObject("second")->AddBehaviour<Recorder>();
    w.Step(1);
    EXPECT_EQ(TraceOf("early.start").size(), 1u);
    std::vector<std::string> updates;
    for (auto& t : Trace())
        if (t.ends_with(".update")) updates.push_back(t);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.update", "x.update", "second.update",
                                                 "late.update"}));
    std::vector<std::string> starts;
    // Starts must follow the same order as updates, not the order of creation.
    for (auto& t : Trace())
        if (t.ends_with(".start")) starts.push_back(t);
    EXPECT_EQ(starts,
              (std::vector<std::string>{"early.start", "x.start", "second.start", "late.start"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    w->CreateObject("spawner")->AddBehaviour<Spawner>();
    w.Step(1);
    // Made during the update phase, the object gets neither start nor late in this frame.
    EXPECT_EQ(TraceOf("spawned"), (std::vector<std::string>{"spawned.create", "spawned.enable"}));
    w.Step(1);
    // The second frame has no "spawned.fixed": the fixed step comes before the start, and a
    // behaviour that has not started is passed over.
    EXPECT_EQ(TraceOf("spawned"),
              (std::vector<std::string>{"spawned.create", "spawned.enable", "spawned.start",
                                        "spawned.update", "spawned.late"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringAFixedStepStartsAndUpdatesInThatFrame) {
    w->CreateObject("spawner")->AddBehaviour<Spawner>()->inFixed = true;
    w.Step(1); // the spawner starts; its first fixed step is in the next frame
    EXPECT_TRUE(TraceOf("spawned").empty());
    w.Step(1);
    // A fixed step runs before the frame's starts and updates, so the new object is in time for
    // start, update and late, though not for the fixed step that made it.
    EXPECT_EQ(TraceOf("spawned"),
              (std::vector<std::string>{"spawned.create", "spawned.enable", "spawned.start",
                                        "spawned.update", "spawned.late"}));
}

TEST_F(LifecycleTest, ActivationRunsEnableAndDisableButCreateAndStartOnce) {
    SceneObject* parent = w->CreateObject("p");
    SceneObject* child = w->CreateObject("c");
    child->SetParent(parent);
    child->SetActive(false);
    child->AddBehaviour<Recorder>();
    EXPECT_TRUE(Trace().empty()) << "hooks wait until the object is active";
    // Activation runs the create and enable hooks that AddBehaviour held back.
    child->SetActive(true);
    w.Step(1);
    // Switching off the parent disables the child through the hierarchy, while the child's own
    // flag stays true. That flag is why it comes back by itself later.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Leaves no line in the trace, as the child is inactive for the whole frame.
    w.Step(1);
    parent->SetActive(true);
    w.Step(1);
    // Create and start appear once although the object was enabled twice. The first frame has no
    // "c.fixed", because the behaviour starts after the fixed step; the last frame has one,
    // because it had started long before.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.late",
                                        "c.disable", "c.enable", "c.fixed", "c.update", "c.late"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsStepsAndStartsWhenEnabled) {
    SceneObject* o = w->CreateObject("d");
    auto* r = o->AddBehaviour<Recorder>();
    r->SetEnabled(false);
    w.Step(1);
    // The behaviour was enabled when added and disabled just after, so enable and disable both
    // show, but the frame brings no start.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"d.create", "d.enable", "d.disable"}));
    r->SetEnabled(true);
    w.Step(1);
    EXPECT_EQ(TraceOf("d.start").size(), 1u);
    EXPECT_EQ(TraceOf("d.update").size(), 1u);
}

TEST_F(LifecycleTest, HandlesReadAsNoneOnceDestroyedAtTheEndOfTheFrame) {
    SceneObject* o = w->CreateObject("gone");
    SceneObject* child = w->CreateObject("child");
    child->SetParent(o);
    Ref<SceneObject> ref(o);
    Ref<Recorder> beh(child->AddBehaviour<Recorder>());
    Ref<SceneObject> childRef(child);
    w.Step(1);
    // Only the parent is destroyed; the child and its behaviour have to go with it.
    Destroy(*o);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    EXPECT_NE(ref, nullptr);
    w.Step(1);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(beh, nullptr);
    EXPECT_FALSE(beh);
    EXPECT_EQ(beh.get(), nullptr);
    // The child's Recorder is the only one here, so the last two lines are its own: disable comes
    // before destroy.
    auto tail = std::vector<std::string>(Trace().end() - 2, Trace().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"child.disable", "child.destroy"}));
    // A slot reused by a new object does not revive the old handle.
    SceneObject* fresh = w->CreateObject("fresh");
    EXPECT_EQ(ref, nullptr);
    // Even if the new object takes over the old slot, the two handles must compare unequal.
    EXPECT_NE(Ref<SceneObject>(fresh), ref);
    EXPECT_NE(fresh->GetInstanceID(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
    SceneObject* o = w->CreateObject("later");
    Ref<SceneObject> ref(o);
    Destroy(*o, 0.5f);
    // At 0.02 s a frame, 24 frames stop just short of the delay, and the 25th reaches 0.5 s.
    w.Step(24); // 0.48 s
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingABehaviourAloneKeepsItsObject) {
    SceneObject* o = w->CreateObject("keep");
    Ref<Recorder> r(o->AddBehaviour<Recorder>());
    w.Step(1);
    Destroy(*r);
    w.Step(1);
    // The handle to the behaviour is cleared while the object that held it lives on.
    EXPECT_FALSE(r);
    EXPECT_EQ(o->GetBehaviour<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(o));
}

TEST_F(LifecycleTest, DestroyInsideAnUpdateIsSafeForLaterBehaviours) {
    struct Killer : Behaviour {
        Ref<SceneObject> victim;
        void OnUpdate() override {
            // The handle turns false once the victim is gone, so later frames skip the call and do
            // not dereference a dead object.
            if (victim) Destroy(*victim);
        }
    };
    SceneObject* victim = w->CreateObject("victim");
    victim->AddBehaviour<Recorder>();
    // Created after the victim, so it updates second: in the first frame the victim updates once
    // and is then marked.
    w->CreateObject("killer")->AddBehaviour<Killer>()->victim = victim;
    w.Step(3);
    // Of the three frames only the first may update the victim, and its destroy hook must run a
    // single time.
    EXPECT_EQ(TraceOf("victim.update").size(), 1u);
    EXPECT_EQ(TraceOf("victim.destroy").size(), 1u);
}

} // namespace
