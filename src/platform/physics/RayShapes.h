// Inside the physics module only: where a segment enters one of the shapes the
// physics world makes (box, sphere, capsule, a compound of them), solved
// exactly. Bullet's own ray test misses a convex shape when the ray starts
// within its collision margin of the surface; these do not.
#pragma once

#include <btBulletDynamicsCommon.h>

// Where the segment `from` → `to` (world space) first enters `shape` placed at
// `pose`: the fraction along the segment and the outward normal (world space).
// False when it misses, starts inside the shape, or the shape is of a kind
// the physics world never makes.
bool RayEnter(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal);

// Whether the world-space point lies within `shape` placed at `pose` (its
// surface included); false for a shape of a kind the physics world never makes.
bool PointInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
