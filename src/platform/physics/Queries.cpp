#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

namespace {

// Rays longer than this are cut to it (an "infinite" ray).
constexpr float kMaxRayLength = 1e5f;

struct QueryCallback : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    bool all = false;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit> hits;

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
        RaycastHit h{o.collider,
                     &o.collider->object(),
                     o.body ? o.body->rb : nullptr,
                     FromBt(from.lerp(to, r.m_hitFraction)),
                     FromBt(normal.normalized()),
                     r.m_hitFraction * length};
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        if (hits.empty() || h.distance < hits[0].distance) hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

PhysicsWorld* CurrentPhysics() {
    World* w = World::CurrentOrNull();
    return w ? &PhysicsWorld::Ensure(*w) : nullptr;
}

bool Cast(PhysicsImpl& impl, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
          QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    impl.SyncForQuery();
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    QueryCallback cb;
    cb.mask = static_cast<uint32_t>(layerMask);
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    cb.all = all;
    cb.length = std::min(maxDistance, kMaxRayLength);
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * cb.length);
    impl.world->rayTest(cb.from, cb.to, cb);
    out = std::move(cb.hits);
    if (all) {
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
        std::vector<const Collider*> seen;
        std::erase_if(out, [&](const RaycastHit& h) {
            if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) return true;
            seen.push_back(h.collider);
            return false;
        });
    }
    return !out.empty();
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (!Cast(*impl_, origin, direction, maxDistance, layerMask, q, false, hits)) return false;
    if (hit) *hit = hits[0];
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    Cast(*impl_, origin, direction, maxDistance, layerMask, q, true, hits);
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
