// Bullet's own code calls the C library's float functions; the ones it reaches
// must be the program's, the maths every build computes alike, both in the
// system's shared library natively and linked into the browser build.
#include "platform/core/PortableMath.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace {

// A body's damping in a step scales its velocities by powf(1 - damping, step),
// in Bullet's own compiled code: across these pairs glibc's powf is one unit
// off the shared maths in 14 cases.
TEST(BulletMaths, BulletsDampingTakesThePowerEveryBuildComputesAlike) {
    btSphereShape shape(1);
    btRigidBody body(1, nullptr, &shape, btVector3(1, 1, 1));
    for (int i = 1; i <= 20000; ++i) {
        const float damping = float(i) / 20001;
        const float step = float(1 + i % 97) / 1000;
        body.setDamping(damping, damping);
        body.setLinearVelocity(btVector3(1, 0, 0));
        body.setAngularVelocity(btVector3(0, 1, 0));
        body.applyDamping(step);
        const float expected = PortableMath::Pow(1 - damping, step);
        ASSERT_EQ(body.getLinearVelocity().x(), expected)
            << "damping " << damping << ", step " << step;
        ASSERT_EQ(body.getAngularVelocity().y(), expected)
            << "damping " << damping << ", step " << step;
    }
}

} // namespace
