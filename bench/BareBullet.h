// The baselines' Bullet world: Bullet's own parts, as a bare program would put
// them together, with nothing of the engine's in between, set up as the
// engine sets up its own (static volumes asleep and their boxes not updated
// each step, the same margins and swept collision), and stepped on the
// engine's fixed-step schedule.
#pragma once

#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bench {

// The largest margin a box gets, as in the engine.
constexpr float kBareMaxMargin = 0.04f;

// How many fixed steps of `step` seconds each frame takes: the engine's
// accumulator, so that frames of 1/60 s take five steps of 0.02 s in six.
struct FixedSchedule {
    double step = 0.02;
    double accumulated = 0; // time not yet stepped
    int Steps(double frame) {
        accumulated += frame;
        int steps = 0;
        while (accumulated + 1e-6 >= step) {
            accumulated -= step;
            ++steps;
        }
        return steps;
    }
};

struct BareBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareBulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~BareBulletWorld() {
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // Bullet's shape of a collider at a scale, with the margins the engine
    // gives it; `minExtent` is its smallest half extent.
    btCollisionShape* Shape(const ColliderShape& c, Vector3 scale, float& minExtent) {
        const Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
        btCollisionShape* shape = nullptr;
        if (c.kind == ColliderShape::Kind::Box) {
            const btVector3 half(std::fabs(c.size.x * s.x) / 2, std::fabs(c.size.y * s.y) / 2,
                                 std::fabs(c.size.z * s.z) / 2);
            minExtent = std::min({half.x(), half.y(), half.z()});
            auto* box = new btBoxShape(half);
            box->setMargin(std::clamp(minExtent * 0.2f, 1e-4f, kBareMaxMargin));
            shape = box;
        } else if (c.kind == ColliderShape::Kind::Sphere) {
            minExtent = std::fabs(c.radius) * std::max({s.x, s.y, s.z});
            shape = new btSphereShape(minExtent);
        } else {
            const int dir = std::clamp(c.direction, 0, 2);
            const float r = std::fabs(c.radius) * std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            const float h = std::max(0.0f, std::fabs(c.height) * s[dir] - 2 * r);
            minExtent = r;
            if (dir == 0)
                shape = new btCapsuleShapeX(r, h);
            else if (dir == 2)
                shape = new btCapsuleShapeZ(r, h);
            else
                shape = new btCapsuleShape(r, h);
        }
        shapes.emplace_back(shape);
        return shape;
    }

    // A volume that is not a body: static (asleep) or carried by a body
    // (kinematic, awake); a trigger gives no contact response.
    btCollisionObject* AddVolume(btCollisionShape* shape, const btTransform& pose, int group,
                                 int mask, bool trigger, bool kinematic) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        int flags = kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                              : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), group, mask);
        objects.push_back(std::move(o));
        return objects.back().get();
    }

    // A body, never deactivated. Without a shape it holds an empty one and
    // no contact response, as a body whose colliders sit elsewhere does; a
    // shaped dynamic body sweeps its moves when `sweepExtent` is above zero.
    btRigidBody* AddBody(btCollisionShape* shape, const btTransform& pose, int group, int mask,
                         float mass, bool gravity, bool kinematic, float sweepExtent) {
        const float m = kinematic ? 0.0f : std::max(mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (shape && !kinematic) shape->calculateLocalInertia(m, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(m, nullptr, shape ? shape : &empty, inertia));
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        int flags = b->getCollisionFlags();
        if (!shape) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b->setCollisionFlags(flags);
        if (!gravity) b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        const bool sweep = shape && !kinematic && sweepExtent > 0;
        b->setCcdMotionThreshold(sweep ? sweepExtent : 0);
        b->setCcdSweptSphereRadius(sweep ? sweepExtent * 0.9f : 0);
        b->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get(), group, mask);
        if (!gravity) b->setGravity(btVector3(0, 0, 0));
        objects.push_back(std::move(b));
        return static_cast<btRigidBody*>(objects.back().get());
    }
};

} // namespace bench
