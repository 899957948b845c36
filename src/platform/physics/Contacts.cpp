/*
 * Turns what touched during a physics step into enter and exit callbacks on behaviours.
 * GatherAndDispatch pools the touching pairs from Bullet's manifolds, from sweeps of fast bodies
 * through the trigger tree and from flightFound, then merges them by key with `pairs`, the
 * previous step's list, to see which contacts began and which ended. Dispatch hands the resulting
 * events to Deliver one at a time and queues those raised meanwhile. Both the merge and Deliver's
 * search need `pairs` sorted by key. The leaf functions maintain the trees that sweeps and flown
 * bodies search.
 */
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RayShapes.h"

#include <algorithm>

namespace {

// Contact points closer than this count as touching.
constexpr float kContactOffset = 0.02f;

// The first id fills the high half, so keys sort by it and then by the second: ids 3 and 7 give
// 0x0000000300000007. The casts through uint32_t keep a negative id's sign bits out of the other
// half.
uint64_t PairKey(int a, int b) {
    return static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
}

// Collects the trigger volumes a fast body's centre entered during a step:
// called on each leaf of the trigger tree whose box the segment crosses.
struct SweepCallback : btDbvt::ICollide {
    SweepCallback(const PhysicsImpl& impl, const Proxy& self, btVector3 from, btVector3 to)
        : impl_(impl), self_(self), from_(from), to_(to) {}
    void Process(const btDbvtNode* leaf) override {
        auto* object = static_cast<btCollisionObject*>(leaf->data);
        const Proxy& other = ProxyOf(object);
        if (!impl_.Allowed(self_, other)) return;
        btScalar fraction;
        btVector3 normal;
        if (RayEnter(*object->getCollisionShape(), object->getWorldTransform(), from_, to_,
                     fraction, normal))
            hits.emplace_back(&other, fraction);
    }
    std::vector<std::pair<const Proxy*, btScalar>> hits;

private:
    const PhysicsImpl& impl_;
    const Proxy& self_;
    btVector3 from_, to_;
};

// Calls `hook` on every enabled behaviour of the collider's object and, for a
// collider below its rigid body, of the body's object; stops once `other` is gone.
// `receivers` is scratch space, kept from call to call (deliveries never nest).
template <class F>
void Notify(Collider& c, const Ref<Collider>& other, std::vector<Ref<Behaviour>>& receivers,
            F&& hook) {
    SceneObject* objects[2] = {&c.object(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != objects[0])
        objects[1] = &rb->object();
    // A body on the collider's own object left the second slot null, so no behaviour is called
    // twice for one event.
    for (SceneObject* o : objects) {
        if (!o) continue;
        // The hooks run from a list of references because a hook may add or destroy behaviours,
        // which would upset a walk over the object's own list.
        receivers.clear();
        for (auto& b : o->behaviours())
            receivers.emplace_back(b.get());
        for (auto& r : receivers) {
            Collider* otherNow = other.get();
            if (!otherNow) return;
            if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) hook(*b, *otherNow);
        }
    }
}

Collision MakeCollision(Collider& other, btVector3 point, btVector3 normal, btVector3 relVel) {
    return {&other,        &other.object(), other.attachedRigidbody(),
            FromBt(point), FromBt(normal),  FromBt(relVel)};
}

} // namespace

namespace {

// Takes the box from the broadphase, so an object without a handle there is left as it is. `leaf`
// is the caller's pointer, filled on the first insert and moved afterwards.
void Place(btDbvt& tree, btDbvtNode*& leaf, btCollisionObject& object) {
    const btBroadphaseProxy* handle = object.getBroadphaseHandle();
    if (!handle) return;
    btDbvtVolume volume = btDbvtVolume::FromMM(handle->m_aabbMin, handle->m_aabbMax);
    if (leaf)
        tree.update(leaf, volume);
    else
        leaf = tree.insert(volume, &object);
}

void Remove(btDbvt& tree, btDbvtNode*& leaf) {
    if (!leaf) return;
    tree.remove(leaf);
    leaf = nullptr;
}

} // namespace

// The trigger flag picks the tree, so it must not change between placing a leaf and removing it.
// The collider needs an object of its own here.
void PhysicsImpl::PlaceLeaf(ColliderState& c) {
    Place(c.proxy.trigger ? triggerTree : solidTree, c.leaf, *c.own);
}

void PhysicsImpl::RemoveLeaf(ColliderState& c) {
    Remove(c.proxy.trigger ? triggerTree : solidTree, c.leaf);
}

void PhysicsImpl::PlaceLeaf(BodyState& b) {
    Place(solidTree, b.leaf, *b.body);
}

void PhysicsImpl::RemoveLeaf(BodyState& b) {
    Remove(solidTree, b.leaf);
}

// Tests only the path of the body's centre, and only for a step longer than sweepExtent; lengths
// are compared squared, so with an extent of 0.1 a step of 0.3 is swept (0.09 > 0.01). The caller
// makes sure that `main` is set.
void PhysicsImpl::Sweep(BodyState& b) {
    btVector3 to = b.body->getWorldTransform().getOrigin();
    if ((to - b.prevPos).length2() <= b.sweepExtent * b.sweepExtent) return;
    if (triggerTree.empty()) return;
    const Proxy& self = b.main->proxy;
    SweepCallback cb(*this, self, b.prevPos, to);
    const btVector3 delta = to - b.prevPos;
    const btScalar length = delta.length();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = delta[i] == 0 ? btScalar(BT_LARGE_FLOAT) : length / delta[i];
        signs[i] = inverse[i] < 0;
    }
    const btVector3 none(0, 0, 0);
    triggerTree.rayTestInternal(triggerTree.m_root, b.prevPos, to, inverse, signs, length, none,
                                none, sweepStack, cb);
    for (auto& [proxy, fraction] : cb.hits)
        found.push_back(MakeFound(*self.collider, *proxy->collider, true,
                                  b.prevPos.lerp(to, fraction), btVector3(0, 0, 0)));
}

// With self 9 and other 4, the key is made from (4, 9), `a` is other, `b` is self, and the normal
// is negated so that it still points from b toward a.
FoundContact PhysicsImpl::MakeFound(Collider& self, Collider& other, bool trigger,
                                    const btVector3& point, const btVector3& normal) {
    const int selfId = self.GetInstanceID(), otherId = other.GetInstanceID();
    if (selfId < otherId) return {PairKey(selfId, otherId), &self, &other, trigger, point, normal};
    return {PairKey(otherId, selfId), &other, &self, trigger, point, -normal};
}

// After the step a dynamic body's own velocity already includes the solver's response to the
// contact, so prevVel is used for it. Static colliders count as at rest.
btVector3 PhysicsImpl::VelocityOf(const Collider& c) const {
    const BodyState* b = c.state_ ? c.state_->proxy.body : nullptr;
    if (!b) return {0, 0, 0};
    return b->kinematic ? b->body->getLinearVelocity() : b->prevVel;
}

void PhysicsImpl::GatherAndDispatch() {
    found.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (!points) continue;
        const Proxy& pa = ProxyOf(m->getBody0());
        const Proxy& pb = ProxyOf(m->getBody1());
        if (!pa.collider || !pb.collider) continue;
        int best = -1;
        // Picks the deepest point within the offset: of distances 0.03, 0.01 and -0.004 the last
        // wins, while 0.03 alone leaves `best` at -1 and the pair is not touching.
        float bestDistance = kContactOffset;
        for (int j = 0; j < points; ++j)
            if (float d = m->getContactPoint(j).getDistance(); d <= bestDistance) {
                bestDistance = d;
                best = j;
            }
        if (best < 0) continue;
        const btManifoldPoint& p = m->getContactPoint(best);
        Collider* a = pa.collider;
        Collider* b = pb.collider;
        btVector3 normal = p.m_normalWorldOnB;
        // Bullet's normal points from its second body toward its first, so it turns when the two
        // swap places.
        if (a->GetInstanceID() > b->GetInstanceID()) {
            std::swap(a, b);
            normal = -normal;
        }
        found.push_back({PairKey(a->GetInstanceID(), b->GetInstanceID()), a, b,
                         pa.trigger || pb.trigger, p.getPositionWorldOnB(), normal});
    }
    // Flown bodies are left out because their trigger contacts are already in flightFound.
    for (BodyState* b : bodies)
        if (b->dynamic() && b->main && b->sweepExtent > 0 && !b->flown) Sweep(*b);
    found.insert(found.end(), flightFound.begin(), flightFound.end());
    // Stability matters: for equal keys the manifold's entry stays ahead of a swept one, and
    // `unique` keeps the first, with its real point and normal.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundContact& x, const FoundContact& y) { return x.key < y.key; });
    found.erase(
        std::unique(found.begin(), found.end(),
                    [](const FoundContact& x, const FoundContact& y) { return x.key == y.key; }),
        found.end());

    merged.clear();
    events.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With old keys 1, 2 and found keys 2, 3, key 1 has ended, 2
    // goes on and 3 is new.
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            const ContactPair& p = pairs[i++];
            // A pair whose enter was never raised gets no exit, and a solid contact ends without
            // an event.
            if (p.trigger && p.delivered)
                events.push_back({ContactEvent::Kind::TriggerExit, p.key, p.a, p.b});
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            const FoundContact& f = found[j++];
            merged.push_back({f.key, f.a, f.b, f.trigger, false});
            events.push_back(
                {f.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter,
                 f.key, f.a, f.b, f.point, f.normalOnB, VelocityOf(*f.a), VelocityOf(*f.b)});
        } else {
            // A continuing pair keeps its old entry, and with it the delivered flag, so its enter
            // is not raised again.
            merged.push_back(pairs[i++]);
            ++j;
        }
    }
    // Must come before dispatching, because Deliver looks up each enter in `pairs`.
    pairs.swap(merged);
    // Moves the exits to the front; within each group key order stands, so trigger and collision
    // enters stay mixed.
    std::stable_partition(events.begin(), events.end(), [](const ContactEvent& e) {
        return e.kind == ContactEvent::Kind::TriggerExit;
    });
    // Callbacks may add or remove colliders (and raise exits of their own).
    std::vector<ContactEvent> batch;
    batch.swap(events);
    for (const ContactEvent& e : batch)
        Dispatch(e);
}

// Deliveries must not nest, since Notify would clear the `receivers` list that an outer call is
// still walking. An exit raised while event 1 is delivered waits until all its receivers are done,
// then goes out before event 2.
void PhysicsImpl::Dispatch(const ContactEvent& e) {
    // Exits caused by a callback follow the contact that caused them.
    if (dispatching) {
        deferred.push_back(e);
        return;
    }
    ++dispatching;
    Deliver(e);
    --dispatching;
    while (!deferred.empty()) {
        // Copied out first, because the delivery may append to `deferred` and move its storage.
        ContactEvent next = deferred.front();
        deferred.erase(deferred.begin());
        ++dispatching;
        Deliver(next);
        --dispatching;
    }
}

void PhysicsImpl::Deliver(const ContactEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    // An earlier callback may have ended this pair or had its enter delivered, so enters are
    // checked against `pairs`. Exits are not, as the merge has already dropped their pairs.
    if (e.kind != ContactEvent::Kind::TriggerExit) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), e.key,
                                   [](const ContactPair& p, uint64_t k) { return p.key < k; });
        if (it == pairs.end() || it->key != e.key || it->delivered) return;
        // Set before the hooks run, so the pair counts as entered even while its own callbacks are
        // at work.
        it->delivered = true;
    }
    switch (e.kind) {
    case ContactEvent::Kind::TriggerEnter:
        Notify(*a, e.b, receivers,
               [](Behaviour& x, Collider& o) { BehaviourHooks::TriggerEnter(x, o); });
        // Fetched again because the hooks on the first side may have destroyed this collider.
        if (Collider* bb = e.b.get())
            Notify(*bb, e.a, receivers,
                   [](Behaviour& x, Collider& o) { BehaviourHooks::TriggerEnter(x, o); });
        break;
    case ContactEvent::Kind::TriggerExit:
        Notify(*a, e.b, receivers,
               [](Behaviour& x, Collider& o) { BehaviourHooks::TriggerExit(x, o); });
        if (Collider* bb = e.b.get())
            Notify(*bb, e.a, receivers,
                   [](Behaviour& x, Collider& o) { BehaviourHooks::TriggerExit(x, o); });
        break;
    case ContactEvent::Kind::CollisionEnter:
        Notify(*a, e.b, receivers, [&](Behaviour& x, Collider& o) {
            BehaviourHooks::CollisionEnter(x,
                                           MakeCollision(o, e.point, e.normalOnB, e.velB - e.velA));
        });
        if (Collider* bb = e.b.get())
            Notify(*bb, e.a, receivers, [&](Behaviour& x, Collider& o) {
                // Both signs turn for the second side: with velA (0, 0, 10) and b at rest, a
                // receives (0, 0, -10) and b receives (0, 0, 10).
                BehaviourHooks::CollisionEnter(
                    x, MakeCollision(o, e.point, -e.normalOnB, e.velA - e.velB));
            });
        break;
    }
}
