// A headless world with a rendering camera (Camera + CameraBrain) and helpers
// to add virtual cameras.
#pragma once

#include "platform/render/Render.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

// The tolerance applies to each axis separately, not to the distance between the points.
inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class VcamWorld : public TestWorld {
public:
    // A frame of 0.125 s is exact in binary, so eight steps add up to exactly one second and blend
    // tests can count frames.
    explicit VcamWorld(double dt = 0.125) : TestWorld(1, dt) {
        SceneObject* o = world().CreateObject("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddBehaviour<Camera>();
        brain = o->AddBehaviour<CameraBrain>();
    }

    // Call order matters between equal priorities, where the camera enabled last wins.
    VirtualCamera* Add(const std::string& name, Vector3 position, int priority, float fov = 60) {
        SceneObject* o = world().CreateObject(name);
        o->SetPosition(position);
        auto* v = o->AddBehaviour<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }

    // Reads the real camera's object, so it shows what the brain wrote in the last step.
    Vector3 CameraPosition() const { return cam->object().position(); }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};
