// Bodies flown by the engine against the same bodies left to Bullet: the same
// contacts in the same steps and order, the same path.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Events = std::vector<std::string>;

constexpr int kArrowLayer = 9;

// Keeps the arrow's nose along its flight, as the game's arrows do each frame.
class NoseAlong : public Behaviour {
public:
    Rigidbody* rb = nullptr;

protected:
    void OnUpdate() override {
        Vector3 v = rb->velocity();
        if (v.sqrMagnitude() >= 1e-10f) object().SetRotation(Quaternion::LookRotation(v));
    }
};

// Logs each contact with the step it came in, as "<step> <event>".
class StepLog : public ContactLog {
public:
    int* step = nullptr;
    std::vector<std::string> stamped() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < events.size(); ++i)
            out.push_back(std::to_string(steps[i]) + " " + events[i]);
        return out;
    }
    std::vector<int> steps;

protected:
    void OnTriggerEnter(Collider& other) override {
        ContactLog::OnTriggerEnter(other);
        steps.push_back(*step);
    }
    void OnTriggerExit(Collider& other) override {
        ContactLog::OnTriggerExit(other);
        steps.push_back(*step);
    }
    void OnCollisionEnter(const Collision& c) override {
        ContactLog::OnCollisionEnter(c);
        steps.push_back(*step);
    }
};

struct Shot {
    const char* name;
    Vector3 from, velocity;
    int steps;
    const char* meets; // a contact the shot is there to show
};

// The level a shot flies through: the ground, two thin gates, a wall, an
// enemy's capsule on a kinematic body, a gate sliding across the path on a
// kinematic body and a trigger on the arrow's own layer's ignored partner.
struct Range : PhysicsTest {
    int step = 0;
    SceneObject* slider = nullptr;
    SceneObject* arrow = nullptr;
    StepLog* log = nullptr;
    Rigidbody* rb = nullptr;
    int flownSteps = 0;

    Range(const Shot& shot, bool engineFlight) {
        physics.SetEngineFlight(engineFlight);
        physics.IgnoreLayerCollision(kArrowLayer, kArrowLayer, true);
        physics.IgnoreLayerCollision(kArrowLayer, 13, true);
        Box("ground", {0, -0.5f, 40}, {20, 1, 80});
        Box("gate A", {0, 2, 10}, {3, 3.5f, 0.1f}, true);
        Box("gate B", {0, 2, 10.4f}, {3, 3.5f, 0.1f}, true);
        Box("wall", {0, 1.5f, 60}, {20, 3, 0.8f});
        Box("ignored", {0, 2, 14}, {3, 3.5f, 1}, true)->SetLayer(13);
        SceneObject* enemy = w->CreateObject("enemy");
        enemy->SetPosition({0, 1, 20});
        auto* capsule = enemy->AddBehaviour<CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 0.45f;
        capsule->height = 2;
        Body(enemy, 1, true);
        slider = Box("slider", {-6, 2, 30}, {3, 3.5f, 0.4f}, true);
        Body(slider, 1, true);
        arrow = Box("arrow", shot.from, {0.14f, 0.14f, 1.2f});
        arrow->SetLayer(kArrowLayer);
        arrow->SetRotation(Quaternion::LookRotation(shot.velocity));
        log = arrow->AddBehaviour<StepLog>();
        log->step = &step;
        rb = Body(arrow);
        rb->SetVelocity(shot.velocity);
        arrow->AddBehaviour<NoseAlong>()->rb = rb;
    }
    void Fly(int steps) {
        for (step = 0; step < steps; ++step) {
            // The slider crosses the path at x = 0 in step 40.
            slider->SetPosition({-6 + 0.15f * static_cast<float>(step), 2, 30});
            FixedSteps(1);
            flownSteps += physics.flownBodies();
        }
    }
};

const Shot kShots[] = {
    // Level through both gates, past the enemy's head, into the wall.
    {"level into the wall", {0, 2, 0}, {0, 0.2f, 60}, 90, "hit:wall"},
    // Fast enough to cross both gates within one step.
    {"fast through thin gates", {0, 2, 0}, {0, 3, 120}, 60, "enter:gate B"},
    // Low through the enemy, down into the ground.
    {"through the enemy", {0, 1.2f, 0}, {0, 2, 26}, 90, "enter:enemy"},
    // The box's side, not its axis, passes through the enemy.
    {"grazing the enemy", {0.5f, 1, 0}, {0, 2.5f, 40}, 60, "enter:enemy"},
    // A shallow fall onto the ground before the wall.
    {"shallow onto the ground", {0, 2.5f, 0}, {0, 1, 35}, 120, "hit:ground"},
    // Reaches the sliding gate as it crosses the path.
    {"met by the slider", {0, 4, 22}, {0, 3, 10}, 90, "enter:slider"},
    // High over the gates and the enemy, down onto the ground.
    {"lob", {1, 2, 0}, {0.5f, 10, 28}, 200, "hit:ground"},
};

TEST(EngineFlight, ShotsMeetWhatBulletsBodiesMeetInTheSameStepsAndOrder) {
    for (const Shot& shot : kShots) {
        Range bullet(shot, false), engine(shot, true);
        bullet.Fly(shot.steps);
        engine.Fly(shot.steps);
        EXPECT_EQ(bullet.flownSteps, 0);
        EXPECT_GT(engine.flownSteps, 10) << shot.name << ": the engine flew it";
        EXPECT_GE(bullet.log->count(shot.meets), 1) << shot.name;
        EXPECT_EQ(engine.log->stamped(), bullet.log->stamped()) << shot.name;
        EXPECT_LT(Vector3::Distance(engine.arrow->position(), bullet.arrow->position()), 1e-3f)
            << shot.name;
        const Collision& a = engine.log->lastCollision;
        const Collision& b = bullet.log->lastCollision;
        EXPECT_LT(Vector3::Distance(a.point, b.point), 1e-3f) << shot.name;
        EXPECT_LT(Vector3::Distance(a.normal, b.normal), 1e-3f) << shot.name;
        EXPECT_LT(Vector3::Distance(a.relativeVelocity, b.relativeVelocity), 1e-3f) << shot.name;
    }
}

// Which bodies the engine flies: only those that can meet nothing Bullet moves.
TEST(EngineFlight, FliesOnlyBodiesThatMeetNothingMoving) {
    struct Case {
        const char* name;
        bool flies;
        void (*change)(PhysicsTest&, SceneObject& arrow, Rigidbody& rb);
    };
    const Case cases[] = {
        {"an arrow", true, [](PhysicsTest&, SceneObject&, Rigidbody&) {}},
        {"meets its own layer", false,
         [](PhysicsTest& t, SceneObject&, Rigidbody&) {
             t.physics.IgnoreLayerCollision(kArrowLayer, kArrowLayer, false);
         }},
        {"drag", false, [](PhysicsTest&, SceneObject&, Rigidbody& rb) { rb.drag = 0.1f; }},
        {"spinning", false,
         [](PhysicsTest&, SceneObject&, Rigidbody& rb) {
             rb.SetAngularVelocity({0, 1, 0});
         }},
        {"kinematic", false,
         [](PhysicsTest&, SceneObject&, Rigidbody& rb) { rb.isKinematic = true; }},
        {"a dynamic body it meets", false,
         [](PhysicsTest& t, SceneObject&, Rigidbody&) {
             t.Body(t.Box("crate", {5, 5, 5}, {1, 1, 1}))->useGravity = false;
         }},
        {"off", false,
         [](PhysicsTest& t, SceneObject&, Rigidbody&) { t.physics.SetEngineFlight(false); }},
    };
    for (const Case& c : cases) {
        PhysicsTest t;
        t.physics.IgnoreLayerCollision(kArrowLayer, kArrowLayer, true);
        SceneObject* arrow = t.Box("arrow", {0, 10, 0}, {0.14f, 0.14f, 1.2f});
        arrow->SetLayer(kArrowLayer);
        Rigidbody* rb = t.Body(arrow);
        c.change(t, *arrow, *rb);
        t.FixedSteps(2);
        EXPECT_EQ(t.physics.flownBodies(), c.flies ? 1 : 0) << c.name;
        if (!rb->isKinematic)
            EXPECT_LT(arrow->position().y, 10) << c.name << ": it falls either way";
    }
}

// A flown body is outside Bullet's broadphase, yet rays still find it, and a
// change of gravity reaches it.
TEST(EngineFlight, RaysFindFlownBodiesAndGravityReachesThem) {
    PhysicsTest t;
    t.physics.IgnoreLayerCollision(kArrowLayer, kArrowLayer, true);
    SceneObject* arrow = t.Box("arrow", {0, 10, 0}, {0.14f, 0.14f, 1.2f});
    arrow->SetLayer(kArrowLayer);
    Rigidbody* rb = t.Body(arrow);
    t.FixedSteps(1);
    ASSERT_EQ(t.physics.flownBodies(), 1);
    RaycastHit hit;
    const Vector3 at = arrow->position();
    ASSERT_TRUE(Physics::Raycast(at + Vector3(5, 0, 0), {-1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.object, arrow);
    EXPECT_NEAR(hit.point.x, 0.07f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(at + Vector3(5, 0, 0), {-1, 0, 0}, hit, 10, ~(1 << kArrowLayer)));
    t.physics.SetGravity({0, 0, 0});
    const Vector3 v = rb->velocity();
    t.FixedSteps(3);
    EXPECT_EQ(rb->velocity(), v);
}

} // namespace
