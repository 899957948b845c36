/*
 * Answers raycasts against the physics world. The static Physics calls look up the current world's
 * PhysicsWorld and forward to it, and both kinds of raycast end in Cast. Cast syncs the scene
 * first, walks the broadphase for candidates, then visits the flown bodies; RayWalk sorts out
 * layers and triggers and leaves the exact test to RayEnter. Without a current world the static
 * calls return a fixed answer or do nothing.
 */
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RayShapes.h"

#include <algorithm>

namespace {

// Rays longer than this are cut to it (an "infinite" ray).
constexpr float kMaxRayLength = 1e5f;

// Walks the broadphase along one ray and keeps its hits: the nearest in
// `nearest`, or every one in the caller's `all` (so the cast allocates nothing
// of its own). The layer test reads the broadphase entry alone, whose
// collision group is its collider's layer bit.
struct RayWalk : btBroadphaseRayCallback {
    // The length must be above 0 and equal the distance between the two points, as it turns the
    // difference into a unit vector.
    RayWalk(const btVector3& from, const btVector3& to, float length)
        : from(from), to(to), length(length) {
        const btVector3 dir = (to - from) / length;
        for (int i = 0; i < 3; ++i) {
            // A zero component would divide by zero and gets a huge inverse instead. For direction
            // (0, 0, -2) over length 2 the z inverse is -1 and its sign flag 1.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* p) override {
        // The cast keeps layer 31 usable, whose bit makes the group negative. A body without a
        // collider has group 0 and stops here, so Visit can rely on o.collider.
        if (static_cast<uint32_t>(p->m_collisionFilterGroup) & mask)
            Visit(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }

    void Visit(const btCollisionObject* object) {
        const Proxy& o = ProxyOf(object);
        if (!triggers && o.trigger) return;
        btScalar fraction;
        btVector3 normal;
        if (!RayEnter(*object->getCollisionShape(), object->getWorldTransform(), from, to, fraction,
                      normal))
            return;
        // The broadphase reports boxes in no order of distance, so each hit is compared with the
        // best so far. On a tie the first one stays.
        if (!all && found && fraction >= nearestFraction) return;
        // The fraction runs from 0 to 1 along the ray: 0.25 of a ray of length 40 is a distance of
        // 10.
        RaycastHit h{o.collider,
                     &o.collider->object(),
                     o.body ? o.body->rb : nullptr,
                     FromBt(from.lerp(to, fraction)),
                     FromBt(normal),
                     fraction * length};
        if (all) {
            all->push_back(h);
        } else {
            nearest = h;
            nearestFraction = fraction;
            found = true;
        }
    }

    btVector3 from, to;
    float length;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit nearest{};
    btScalar nearestFraction = 1;
    bool found = false;
};

PhysicsWorld* CurrentPhysics() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // The serial tells worlds apart, so the lookup through Ensure happens only when the current
    // world changes. The first query in a world creates its physics there.
    if (g_queryTarget.world != w->serial())
        g_queryTarget = {w->serial(), &PhysicsWorld::Ensure(*w)};
    return g_queryTarget.physics;
}

// Casts the ray; with `all`, every hit goes there, nearest first (each
// collider has one Bullet object, so one hit each); without, the nearest hit
// is in the returned walk.
RayWalk Cast(PhysicsImpl& impl, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
             QueryTriggerInteraction q, std::vector<RaycastHit>* all) {
    // Must come before the walk, or the ray would meet shapes at old poses and miss colliders not
    // yet built.
    impl.SyncForQuery();
    const Vector3 dir = direction.normalized();
    const float length = std::min(maxDistance, kMaxRayLength);
    if (dir == Vector3::zero() || !(length > 0)) return RayWalk({0, 0, 0}, {1, 0, 0}, 1);
    RayWalk walk(ToBt(origin), ToBt(origin + dir * length), length);
    walk.mask = static_cast<uint32_t>(layerMask);
    // An explicit Collide or a refusal wins over the world's setting, which counts only for
    // UseGlobal.
    walk.triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && impl.queriesHitTriggers);
    walk.all = all;
    impl.broadphase.rayTest(walk.from, walk.to, walk);
    // Bodies the engine flies are not in the broadphase.
    impl.VisitFlown(walk.mask, [&](const btCollisionObject& o) { walk.Visit(&o); });
    if (all && all->size() > 1)
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            // Equal distances are ordered by instance ID, so the result doesn't depend on the
            // order of the walk.
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
    return walk;
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction q) {
    RayWalk walk = Cast(*impl_, origin, direction, maxDistance, layerMask, q, nullptr);
    // On a miss the caller's hit is left untouched; a null pointer asks only whether something was
    // hit.
    if (walk.found && hit) *hit = walk.nearest;
    return walk.found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    Cast(*impl_, origin, direction, maxDistance, layerMask, q, &hits);
    return hits;
}

Vector3 Physics::gravity() {
    PhysicsWorld* p = CurrentPhysics();
    // Matches the gravity a new PhysicsImpl starts with, so the answer is the same before physics
    // exists.
    return p ? p->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* p = CurrentPhysics()) p->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* p = CurrentPhysics();
    return !p || p->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* p = CurrentPhysics()) p->SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* p = CurrentPhysics();
    // Without a world this is a miss, and hit keeps its old value.
    return p && p->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* p = CurrentPhysics();
    return p && p->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* p = CurrentPhysics();
    return p ? p->RaycastAll(origin, direction, maxDistance, layerMask, q)
             : std::vector<RaycastHit>{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* p = CurrentPhysics()) p->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* p = CurrentPhysics();
    return p && p->IsLayerCollisionIgnored(a, b);
}
