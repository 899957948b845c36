/*
 * Steps small physics worlds and checks which trigger and collision events are raised, how often
 * and in what order. A test builds boxes through PhysicsTest, hangs a ContactLog on one or both
 * sides, gives the moving side a Rigidbody and runs FixedSteps. The logs collect strings such as
 * "enter:arrow", which are compared with the expected list, so a duplicate event fails as surely
 * as a missing one. Poses and velocities are changed between steps, and their effect is read only
 * after the next FixedSteps call.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

// A dynamic arrow without gravity flying along +z through a trigger gate.
struct GateRun : PhysicsTest {
    // The members are initialised in declaration order after the PhysicsTest base, and each uses
    // an earlier one, so moving a log or the body above its object would read an uninitialised
    // pointer. The gate spans z 1.85 to 2.15, so the arrow, 0.05 deep on each side, touches it
    // with its centre between 1.8 and 2.2.
    SceneObject* gate = Box("gate", {0, 0, 2}, {2, 2, 0.3f}, true);
    ContactLog* gateLog = gate->AddBehaviour<ContactLog>();
    SceneObject* arrow = Box("arrow", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    ContactLog* arrowLog = arrow->AddBehaviour<ContactLog>();
    Rigidbody* rb = Body(arrow);
    GateRun(float speed) {
        rb->useGravity = false;
        rb->SetVelocity({0, 0, speed});
    }
};

TEST(TriggerTest, EnterAndExitReachBothSidesOnceAtAnySpeed) {
    // 40 units/s moves 0.8 per step, more than the gate is thick.
    for (float speed : {2.0f, 40.0f, 120.0f}) {
        GateRun t(speed);
        // A step is 0.02 s, so 6 / speed / 0.02 steps cover about 6 units. At 120 that is 2.5, cut
        // to 2; the 3 extra steps make up for the cut and leave time for the exit after the gate
        // is passed.
        t.FixedSteps(static_cast<int>(6 / speed / 0.02f) + 3);
        EXPECT_EQ(t.gateLog->events, (Events{"enter:arrow", "exit:arrow"})) << speed;
        EXPECT_EQ(t.arrowLog->events, (Events{"enter:gate", "exit:gate"})) << speed;
        EXPECT_GT(t.arrow->position().z, 3) << "triggers do not stop bodies";
    }
}

// One step of 2.4 units crosses three thin gates: one ahead that was moved
// into the path just before the step, one on a layer the arrow ignores and
// one left where it was; a gate moved out of the path is not met.
TEST(TriggerTest, AFastBodyMeetsEveryGateItCrossesInOneStepWhereTheGatesAreNow) {
    PhysicsTest t;
    Physics::IgnoreLayerCollision(10, 12, true);
    t.Box("near", {0, 0, 0.6f}, {2, 2, 0.1f}, true);
    SceneObject* moved = t.Box("moved", {5, 0, 1.2f}, {2, 2, 0.1f}, true);
    SceneObject* ignored = t.Box("ignored", {0, 0, 1.8f}, {2, 2, 0.1f}, true);
    SceneObject* away = t.Box("away", {0, 0, 1.5f}, {2, 2, 0.1f}, true);
    ignored->SetLayer(12);
    SceneObject* arrow = t.Box("arrow", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    arrow->SetLayer(10);
    ContactLog* log = arrow->AddBehaviour<ContactLog>();
    Rigidbody* rb = t.Body(arrow);
    rb->useGravity = false;
    // One step with everything at rest lets physics take in the starting poses, so the moves below
    // test whether the later step uses the new ones.
    t.FixedSteps(1);
    EXPECT_TRUE(log->events.empty());
    // 120 units/s for 0.02 s takes the arrow from z 0 to 2.4, past the gates at 0.6, 1.2, 1.5 and
    // 1.8. The assertion on z after the step makes sure the crossing really happened before the
    // events are judged.
    rb->SetVelocity({0, 0, 120});
    moved->SetPosition({0, 0, 1.2f});
    away->SetPosition({5, 0, 1.5f});
    t.FixedSteps(1);
    ASSERT_GT(arrow->position().z, 2);
    EXPECT_EQ(log->count("enter:near"), 1);
    EXPECT_EQ(log->count("enter:moved"), 1);
    EXPECT_EQ(log->count("enter:ignored"), 0);
    // The gate now spans x 4 to 6, well off the path. An enter here would mean the sweep used the
    // pose from the earlier step.
    EXPECT_EQ(log->count("enter:away"), 0);
    Physics::IgnoreLayerCollision(10, 12, false);
}

// Enemies stand in capsule triggers: a step of 2.4 units meets the capsule and
// the sphere it crosses, and not the capsule it passes beside.
TEST(TriggerTest, AFastBodyMeetsRoundTriggersItCrossesInOneStep) {
    PhysicsTest t;
    // Builds a round trigger of radius 0.2. Against an arrow reaching 0.05 from its axis, the
    // sphere at x 0.1 overlaps the path, while the capsule at x 0.5 starts at 0.3 and leaves a gap
    // of 0.25. The capsule at y 0.5 is met only through its length, since its radius alone would
    // reach down no further than 0.3.
    auto round = [&](const char* name, Vector3 at, bool sphere) {
        SceneObject* o = t.w->CreateObject(name);
        o->SetPosition(at);
        // Both arms of the conditional need a common type, so one is cast to Collider* and the
        // other converts to it.
        Collider* c = sphere ? static_cast<Collider*>(o->AddBehaviour<SphereCollider>())
                             : o->AddBehaviour<CapsuleCollider>();
        c->isTrigger = true;
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(c))
            capsule->radius = 0.2f;
        else
            static_cast<SphereCollider*>(c)->radius = 0.2f;
    };
    round("capsule", {0, 0.5f, 0.8f}, false);
    round("sphere", {0.1f, 0, 1.6f}, true);
    round("beside", {0.5f, 0, 1.2f}, false);
    SceneObject* arrow = t.Box("arrow", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    ContactLog* log = arrow->AddBehaviour<ContactLog>();
    Rigidbody* rb = t.Body(arrow);
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 120});
    t.FixedSteps(1);
    ASSERT_GT(arrow->position().z, 2);
    EXPECT_EQ(log->count("enter:capsule"), 1);
    EXPECT_EQ(log->count("enter:sphere"), 1);
    EXPECT_EQ(log->count("enter:beside"), 0);
}

// Each way of leaving ends the contact without any movement, so the exit has to come from the
// removal itself.
TEST(TriggerTest, ExitIsRaisedWhenTheOtherSideGoesAway) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*leave)(SceneObject& arrow);
    };
    const Case cases[] = {
        {"destroy", [](SceneObject& a) { Destroy(a); }},
        {"deactivate", [](SceneObject& a) { a.SetActive(false); }},
        {"disable collider", [](SceneObject& a) { a.GetBehaviour<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // At speed 0 and without gravity the arrow stays where it is put, in the middle of the
        // gate. Two steps must still give a single enter.
        GateRun t(0);
        t.arrow->SetPosition({0, 0, 2});
        t.FixedSteps(2);
        ASSERT_EQ(t.gateLog->events, (Events{"enter:arrow"})) << c.name;
        c.leave(*t.arrow);
        // Only the gate's log is read after this, because in the destroy case the arrow and its
        // log go away.
        t.FixedSteps(2);
        EXPECT_EQ(t.gateLog->events, (Events{"enter:arrow", "exit:arrow"})) << c.name;
    }
}

TEST(TriggerTest, StaticTriggerAndStaticColliderDoNotMeetButKinematicDoes) {
    PhysicsTest t;
    SceneObject* zone = t.Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    ContactLog* log = zone->AddBehaviour<ContactLog>();
    t.Box("rock", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    SceneObject* marker = t.Box("marker", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The third argument makes the body kinematic. The marker starts at x 5, clear of the zone
    // that ends at x 1, and is later moved inside by SetPosition.
    t.Body(marker, 1, true);
    t.FixedSteps(2);
    EXPECT_TRUE(log->events.empty());
    marker->SetPosition({0.5f, 0, 0});
    t.FixedSteps(2);
    // The rock has overlapped the zone all along and still raises nothing, since neither of the
    // two has a body.
    EXPECT_EQ(log->events, (Events{"enter:marker"}));
}

TEST(TriggerTest, ChildColliderReportsToItsObjectAndToTheBodyAbove) {
    PhysicsTest t;
    t.Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject* body = t.w->CreateObject("body");
    ContactLog* bodyLog = body->AddBehaviour<ContactLog>();
    SceneObject* tip = t.Box("tip", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    tip->SetParent(body);
    ContactLog* tipLog = tip->AddBehaviour<ContactLog>();
    // The parent has a body but no collider of its own, and gets the body after the child's
    // collider exists. The child must still find it as its attached body, and both objects' logs
    // get the enter.
    t.Body(body)->useGravity = false;
    t.FixedSteps(2);
    EXPECT_EQ(tip->GetBehaviour<Collider>()->attachedRigidbody(), body->GetBehaviour<Rigidbody>());
    EXPECT_EQ(tipLog->events, (Events{"enter:zone"}));
    EXPECT_EQ(bodyLog->events, (Events{"enter:zone"}));
}

TEST(CollisionTest, FallingBoxHitsTheGroundOnceWithAnUpwardNormal) {
    for (float speed : {0.0f, 40.0f}) {
        PhysicsTest t;
        // The top face lies at y 0 (-0.025 + 0.025). At 40 units/s the arrow moves at least 0.8
        // per step, sixteen times the ground's thickness, so it would pass through if only end
        // positions were tested.
        SceneObject* ground = t.Box("ground", {0, -0.025f, 0}, {20, 0.05f, 20});
        ContactLog* groundLog = ground->AddBehaviour<ContactLog>();
        SceneObject* arrow = t.Box("arrow", {0, 3, 0}, {0.1f, 0.1f, 0.1f});
        ContactLog* log = arrow->AddBehaviour<ContactLog>();
        t.Body(arrow)->SetVelocity({0, -speed, 0});
        t.FixedSteps(60);
        EXPECT_EQ(log->events, (Events{"hit:ground"})) << speed;
        EXPECT_EQ(groundLog->events, (Events{"hit:arrow"})) << speed;
        EXPECT_NEAR(log->lastCollision.normal.y, 1, 1e-3) << speed;
        // The arrow moves down and the ground is still, so a positive y means the velocity is the
        // other side's minus the arrow's own.
        EXPECT_GT(log->lastCollision.relativeVelocity.y, 0) << speed;
        EXPECT_GT(arrow->position().y, 0) << "the arrow stays above a thin ground at " << speed;
    }
}

// Destroys or deactivates whatever enters it.
class Killer : public Behaviour {
public:
    bool deactivate = false;

protected:
    void OnTriggerEnter(Collider& other) override {
        if (deactivate)
            other.object().SetActive(false);
        else
            Destroy(other.object());
    }
};

TEST(TriggerTest, CallbackRemovingTheOtherObjectKeepsDispatchSound) {
    for (bool deactivate : {false, true}) {
        PhysicsTest t;
        SceneObject* zone = t.Box("zone", {0, 0, 0}, {4, 4, 4}, true);
        // The killer is added before the log, yet the log must still show each enter ahead of its
        // exit.
        zone->AddBehaviour<Killer>()->deactivate = deactivate;
        ContactLog* zoneLog = zone->AddBehaviour<ContactLog>();
        // A Ref reads as null once its target is destroyed, which the checks below rely on; a raw
        // pointer would dangle.
        std::vector<Ref<ContactLog>> logs;
        for (int i = 0; i < 3; ++i) {
            // The arrows are 0.2 wide and 0.5 apart, so they touch only the zone and not each
            // other.
            SceneObject* a = t.Box("a" + std::to_string(i), {i * 0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
            logs.emplace_back(a->AddBehaviour<ContactLog>());
            t.Body(a)->useGravity = false;
        }
        t.FixedSteps(3);
        // Each removal ends its contact: one enter and one exit per arrow, in id
        // order; a deactivation's exit follows the enter that caused it.
        Events expected =
            deactivate
                ? Events{"enter:a0", "exit:a0", "enter:a1", "exit:a1", "enter:a2", "exit:a2"}
                : Events{"enter:a0", "enter:a1", "enter:a2", "exit:a0", "exit:a1", "exit:a2"};
        EXPECT_EQ(zoneLog->events, expected) << deactivate;
        for (auto& l : logs)
            if (l) EXPECT_FALSE(l->object().activeInHierarchy());
        // Destroyed arrows leave null refs, deactivated ones live refs to inactive objects.
        EXPECT_EQ(logs[0].get() == nullptr, !deactivate);
        t.FixedSteps(3);
        // Three more steps add nothing to the six events, so removed arrows are not met again.
        EXPECT_EQ(zoneLog->events.size(), 6u) << deactivate;
    }
}

TEST(TriggerTest, BodyAddedAtRunTimeJoinsTheNextStep) {
    PhysicsTest t;
    SceneObject* zone = t.Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    ContactLog* log = zone->AddBehaviour<ContactLog>();
    SceneObject* arrow = t.Box("arrow", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    // Without a body the arrow is as static as the zone, so their overlap stays silent.
    t.FixedSteps(2);
    EXPECT_TRUE(log->events.empty());
    Rigidbody* rb = t.Body(arrow);
    rb->useGravity = false;
    t.FixedSteps(2);
    EXPECT_EQ(log->events, (Events{"enter:arrow"}));
    // Only the body goes; the arrow and its collider stay inside the zone. The pair is static
    // again, and that alone must end the contact with an exit.
    Destroy(*rb);
    t.FixedSteps(3);
    EXPECT_EQ(log->events, (Events{"enter:arrow", "exit:arrow"}));
}

} // namespace
