/*
 * Runs rigid bodies through fixed physics steps and checks forces, free fall, gravity settings,
 * kinematic bodies and repeatability. Tests build a new PhysicsTest, place objects with Box and
 * Body, set velocities or forces, and advance with FixedSteps. AddForce shows in the velocity at
 * once, while positions change when steps run.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"

#include <cmath>

namespace {

TEST(RigidbodyTest, VelocityChangeIgnoresMassAndImpulseDoesNot) {
    for (float mass : {0.1f, 1.0f, 25.0f}) {
        PhysicsTest t;
        SceneObject* arrow = t.Box("arrow", {0, 0, 0}, {0.1f, 0.1f, 0.6f});
        Rigidbody* rb = t.Body(arrow, mass);
        rb->useGravity = false;
        rb->AddForce({0, 0, 20}, ForceMode::VelocityChange);
        EXPECT_FLOAT_EQ(rb->velocity().z, 20) << "mass " << mass;
        t.FixedSteps(5);
        EXPECT_NEAR(rb->velocity().z, 20, 1e-4) << "mass " << mass;
        // Five steps of 0.02 s at speed 20 cover 2 units, whatever the mass.
        EXPECT_NEAR(arrow->position().z, 20 * 5 * 0.02f, 1e-3) << "mass " << mass;
        rb->AddForce({0, 0, 10}, ForceMode::Impulse);
        // An impulse is divided by the mass: 10 adds 100 at mass 0.1 but 0.4 at mass 25.
        EXPECT_NEAR(rb->velocity().z, 20 + 10 / mass, 1e-3) << "mass " << mass;
    }
}

TEST(RigidbodyTest, FallFollowsBallisticFormulaWithinOneStep) {
    PhysicsTest t;
    SceneObject* ball = t.w->CreateObject("ball");
    ball->SetPosition({0, 50, 0});
    Rigidbody* rb = t.Body(ball);
    Vector3 v0{3, 4, 0};
    rb->SetVelocity(v0);
    const Vector3 g = Physics::gravity();
    EXPECT_EQ(g, Vector3(0, -9.81f, 0));
    const float dt = t.w->clock().fixedDeltaTime;
    for (int n : {1, 10, 50, 100}) {
        // The values of n are totals since the start, so steps already run are subtracted: going
        // from 1 to 10 runs nine more. Rounding guards against a quotient just below a whole
        // number.
        t.FixedSteps(n - static_cast<int>(std::lround(t.w->clock().fixedTime / dt)));
        float time = n * dt;
        Vector3 expected = Vector3(0, 50, 0) + v0 * time + g * (0.5f * time * time);
        // Allows an error of one step's travel at the current speed, so the margin grows as the
        // ball gets faster.
        float tolerance = (v0 + g * time).magnitude() * dt;
        EXPECT_LE(Vector3::Distance(ball->position(), expected), tolerance) << "step " << n;
    }
}

TEST(RigidbodyTest, GravityCanBeChangedAndSwitchedOffPerBody) {
    PhysicsTest t;
    Physics::SetGravity({0, -2, 0});
    SceneObject* falls = t.w->CreateObject("falls");
    SceneObject* floats = t.w->CreateObject("floats");
    t.Body(falls);
    t.Body(floats)->useGravity = false;
    t.FixedSteps(50);
    EXPECT_NEAR(falls->GetBehaviour<Rigidbody>()->velocity().y, -2, 1e-3);
    EXPECT_EQ(floats->position(), Vector3::zero());
}

TEST(RigidbodyTest, KinematicBodyNeitherFallsNorIsPushedButPushes) {
    PhysicsTest t;
    SceneObject* wall = t.Box("wall", {0, 0, 0}, {1, 1, 1});
    t.Body(wall, 1, true);
    SceneObject* ball = t.Box("ball", {0, 0, -3}, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = t.Body(ball, 50);
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 10});
    t.FixedSteps(30);
    EXPECT_EQ(wall->position(), Vector3::zero());
    // The wall's near face is at -0.5 and the ball's half size is 0.25, so it should stop near
    // -0.75. Unhindered, it would have reached z = 3.
    EXPECT_LT(ball->position().z, -0.7f);

    // Moving the kinematic body by its transform shoves a dynamic one aside.
    SceneObject* pushed = t.Box("pushed", {0, 0, 2}, {0.5f, 0.5f, 0.5f});
    t.Body(pushed)->useGravity = false;
    for (int i = 0; i < 40; ++i) {
        wall->SetPosition(wall->position() + Vector3(0, 0, 0.05f));
        t.FixedSteps(1);
    }
    EXPECT_NEAR(wall->position().z, 2.0f, 1e-4);
    // The wall's front ends at 2 + 0.5, so a box pushed ahead of it has its centre near 2.75 or
    // beyond.
    EXPECT_GT(pushed->position().z, 2.7f);
}

TEST(RigidbodyTest, SameInputsGiveTheSameRun) {
    auto run = [] {
        PhysicsTest t;
        t.Box("ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<float> out;
        for (int i = 0; i < 6; ++i) {
            SceneObject* b =
                t.Box("b" + std::to_string(i), {i * 0.3f, 1.0f + i, 0}, {0.5f, 0.5f, 0.5f});
            t.Body(b)->SetVelocity({1.0f - i * 0.4f, 0, 0.5f});
        }
        t.FixedSteps(120);
        for (int i = 0; i < 6; ++i) {
            // Root 0 is the ground, created first, hence i + 1.
            Vector3 p = t.w->scenes().GetActiveScene()->GetRootObjects()[i + 1]->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Exact float equality is intended, as two identical setups must not drift apart.
    EXPECT_EQ(run(), run());
}

} // namespace
