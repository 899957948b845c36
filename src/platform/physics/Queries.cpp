#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

namespace {

// Rays longer than this are cut to it (an "infinite" ray).
constexpr float kMaxRayLength = 1e5f;
// Bullet misses a shape when the ray starts within its collision margin (up
// to 0.04 for boxes), as if the ray started inside. Each ray is therefore cast
// from this far behind its origin; hits behind the origin are dropped.
constexpr float kBackUp = 0.1f;

// Collects the hits of one ray: the nearest in `nearest`, or every one in the
// caller's `all` (so the cast allocates nothing of its own).
struct QueryCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<RaycastHit>* all = nullptr;
    btVector3 from, to;
    float length = 0; // of the cast, from `from`: the ray's own length and the back-up
    RaycastHit nearest{};
    bool found = false;

    bool needsCollision(btBroadphaseProxy* p) const override {
        const Proxy& o = ProxyOf(static_cast<btCollisionObject*>(p->m_clientObject));
        return o.collider && (mask >> o.layer & 1u) && (triggers || !o.trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const Proxy& o = ProxyOf(r.m_collisionObject);
        btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const float distance = r.m_hitFraction * length - kBackUp;
        if (distance < 0) return m_closestHitFraction; // behind the origin: the ray starts inside
        RaycastHit h{o.collider,
                     &o.collider->object(),
                     o.body ? o.body->rb : nullptr,
                     FromBt(from.lerp(to, r.m_hitFraction)),
                     FromBt(normal.normalized()),
                     distance};
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        if (!found || h.distance < nearest.distance) nearest = h;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

PhysicsWorld* CurrentPhysics() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    if (g_queryTarget.world != w) g_queryTarget = {w, &PhysicsWorld::Ensure(*w)};
    return g_queryTarget.physics;
}

// Casts the ray; with `all`, every hit goes there, nearest first and one per
// collider; without, the nearest hit is in the returned callback.
QueryCallback Cast(PhysicsImpl& impl, Vector3 origin, Vector3 direction, float maxDistance,
                   int layerMask, QueryTriggerInteraction q, std::vector<RaycastHit>* all) {
    impl.SyncForQuery();
    QueryCallback cb;
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return cb;
    cb.mask = static_cast<uint32_t>(layerMask);
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    cb.all = all;
    const float length = std::min(maxDistance, kMaxRayLength);
    cb.length = length + kBackUp;
    cb.from = ToBt(origin - dir * kBackUp);
    cb.to = ToBt(origin + dir * length);
    impl.world->rayTest(cb.from, cb.to, cb);
    if (all && all->size() > 1) {
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
        // A collider hit more than once keeps its nearest hit.
        auto kept = all->begin();
        for (auto it = all->begin(); it != all->end(); ++it)
            if (std::none_of(all->begin(), kept,
                             [&](const RaycastHit& h) { return h.collider == it->collider; }))
                *kept++ = *it;
        all->erase(kept, all->end());
    }
    return cb;
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction q) {
    QueryCallback cb = Cast(*impl_, origin, direction, maxDistance, layerMask, q, nullptr);
    if (cb.found && hit) *hit = cb.nearest;
    return cb.found;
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
    return p ? p->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* p = CurrentPhysics()) p->SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* p = CurrentPhysics();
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
