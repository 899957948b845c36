// A headless world with a tween system and one scene object to animate.
#pragma once

#include "platform/tween/Tween.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TweenSystem::Ensure(w.world());
        obj = w->CreateObject("target");
    }
    // Steps whole frames of 0.1 s game time.
    void Seconds(double s) { w.StepSeconds(s); }

    TestWorld w{1, 0.1};
    SceneObject* obj = nullptr;
};

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
