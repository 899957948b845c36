// The baselines' Bullet world: Bullet's own parts, as a bare program would put
// them together, with nothing of the engine's in between.
#pragma once

#include <btBulletDynamicsCommon.h>

struct BareBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};
