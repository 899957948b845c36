/*
 * Mirrors the scene's Rigidbody and Collider behaviours into a Bullet world and runs its fixed
 * step. Registering a collider only lists it; Sync later builds its Bullet object, and rebuilds it
 * when its shape, scale, layer or trigger flag changes. Bodies get their Bullet object at once,
 * and may later take over the shape of one collider as their own. A step runs Sync, the engine's
 * own flight pass and then Bullet, writes the new poses back to the scene, and gathers contacts
 * last.
 */
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace {

// Every pair Bullet considers passes the same rule as our contacts.
// The layer test comes first and reads the broadphase entries alone: most
// pairs the broadphase finds (arrows flying side by side) stop there.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsImpl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree: each side's group bit has to be in the other's mask. A body
        // with no collider has group 0 and fails here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return impl_.Allowed(ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                             ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    const PhysicsImpl& impl_;
};

// Asks Allowed again at the narrowphase for pairs already in the cache. Bullet's own
// needsCollision, which also drops pairs where neither object is active, is replaced and not
// called.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const PhysicsImpl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return impl_.Allowed(ProxyOf(a), ProxyOf(b));
    }

private:
    const PhysicsImpl& impl_;
};

// Upper limit of a box's margin, reached once its smallest half extent is 0.2, as 0.2 * 0.2 =
// 0.04.
constexpr float kMaxMargin = 0.04f;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The Bullet shape of a collider at its object's scale, and its smallest half extent.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key, float& minExtent) {
    // The signs go, since a mirrored object has a collider of the same size.
    Vector3 s = Abs(key.scale);
    const ColliderShape& c = key.shape;
    switch (c.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 half = Abs(Vector3::Scale(c.size, s)) * 0.5f;
        minExtent = std::min({half.x, half.y, half.z});
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin lies inside the box, so the outer size stays the same. A half extent of 0.05
        // gives a margin of 0.01; one of 1 would give 0.2 and is held at 0.04.
        box->setMargin(std::clamp(minExtent * 0.2f, 1e-4f, kMaxMargin));
        return box;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere can't be stretched, so the largest axis scale counts: radius 0.5 at scale (1,
        // 2, 3) gives 1.5.
        float r = std::fabs(c.radius) * std::max({s.x, s.y, s.z});
        minExtent = r;
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Kind::Capsule: {
        int dir = std::clamp(c.direction, 0, 2);
        float along = s[dir];
        // The modulo picks the two axes other than dir: for dir 2 these are 0 and 1. The larger of
        // their scales widens the radius.
        float across = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
        float r = std::fabs(c.radius) * across;
        // Bullet's capsule height is the distance between the cap centres, so both caps come off:
        // height 2 with radius 0.5 gives 1. A height under two radii gives 0, which is a sphere.
        float h = std::max(0.0f, std::fabs(c.height) * along - 2 * r);
        minExtent = r;
        if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

// The centre is local and takes the object's scale through TransformPoint. A btTransform holds no
// scale, which is why MakeShape puts the scale into the shape itself.
btTransform PoseOf(const SceneObject& o, Vector3 center) {
    return btTransform(ToBt(o.rotation()), ToBt(o.TransformPoint(center)));
}

// Finds the nearest registered body, starting at the object itself. A Rigidbody without state is
// passed over, so the colliders below it go to the next body further up, or to none.
BodyState* BodyAbove(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (Rigidbody* rb : p->GetBehaviours<Rigidbody>())
            if (BodyState* s = PhysicsImpl::StateOf(*rb)) return s;
    return nullptr;
}

} // namespace

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

PhysicsImpl::PhysicsImpl() {
    layerMasks.fill(0xffffffffu);
    dispatcher = std::make_unique<Dispatcher>(&config, *this);
    // The world keeps plain pointers to the dispatcher, broadphase, solver and config, so these
    // must outlive it.
    world =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Bullet now refreshes the boxes of active objects only. Static colliders are kept asleep, so
    // Sync must update the box itself when it moves one.
    world->setForceUpdateAllAabbs(false);
}

PhysicsImpl::~PhysicsImpl() {
    // Works on copies, because Unregister erases from the lists. No exit events are sent at
    // teardown.
    for (ColliderState* c : std::vector<ColliderState*>(colliders))
        Unregister(*c->collider, false);
    for (BodyState* b : std::vector<BodyState*>(bodies))
        Unregister(*b->rb);
}

BodyState* PhysicsImpl::StateOf(Rigidbody& rb) {
    return rb.state_.get();
}

// Picks up the behaviours that were live before physics was first used. Later calls for the same
// world return at once, and Register skips whatever already has state.
void PhysicsImpl::Attach(World& w) {
    if (host == &w) return;
    host = &w;
    std::vector<Scene*> scenes{&w.scenes().persistentScene()};
    for (int i = 0; i < w.scenes().sceneCount(); ++i)
        scenes.push_back(w.scenes().GetSceneAt(i));
    for (Scene* s : scenes)
        for (SceneObject* root : s->GetRootObjects())
            for (Rigidbody* rb : root->GetBehavioursInChildren<Rigidbody>())
                if (rb->isActiveAndEnabled()) Register(*rb);
    for (Scene* s : scenes)
        for (SceneObject* root : s->GetRootObjects())
            for (Collider* c : root->GetBehavioursInChildren<Collider>())
                if (c->isActiveAndEnabled()) Register(*c);
}

// The one rule for pairs, used by the broadphase filter and the dispatcher. Two colliders of one
// body never meet. A trigger needs a body on either side, kinematic or not; a solid pair needs a
// dynamic one, so a kinematic door and a static wall make no contact.
bool PhysicsImpl::Allowed(const Proxy& a, const Proxy& b) const {
    if (!a.collider || !b.collider) return false;
    if (a.body && a.body == b.body) return false;
    // For layers 3 and 5 this reads bit 5 of layerMasks[3]. Only a's mask is read, so the masks
    // have to be symmetric for the order not to matter.
    if (!(layerMasks[a.layer] >> b.layer & 1u)) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return (a.body && a.body->dynamic()) || (b.body && b.body->dynamic());
}

void PhysicsImpl::Register(Collider& c) {
    if (c.state_) return;
    c.state_ = std::make_unique<ColliderState>();
    c.state_->collider = &c;
    c.state_->object = &c.object();
    c.state_->owner = this;
    colliders.push_back(c.state_.get());
    // Makes a query later in the same frame sync again and see the new collider.
    topologyDirty = true;
}

void PhysicsImpl::Unregister(Collider& c, bool notify) {
    // Taking the state out first leaves the collider unregistered for the rest of the call, while
    // the state itself lives until the end.
    std::unique_ptr<ColliderState> s = std::move(c.state_);
    if (!s) return;
    Unbuild(*s);
    std::erase(colliders, s.get());
    int id = c.GetInstanceID();
    // A pair's key holds one instance ID in its upper 32 bits and the other in its lower 32.
    auto touches = [&](const ContactPair& p) {
        return static_cast<int>(p.key >> 32) == id || static_cast<int>(p.key & 0xffffffffu) == id;
    };
    std::vector<ContactPair> gone;
    for (const ContactPair& p : pairs)
        if (touches(p)) gone.push_back(p);
    std::erase_if(pairs, touches);
    topologyDirty = true;
    if (!notify) return;
    // Exit events go out last, when the collider and its pairs are off the lists. They are sent
    // only for trigger pairs marked as delivered.
    for (const ContactPair& p : gone)
        if (p.trigger && p.delivered) Dispatch({ContactEvent::Kind::TriggerExit, p.key, p.a, p.b});
}

void PhysicsImpl::Register(Rigidbody& rb) {
    if (rb.state_) return;
    rb.state_ = std::make_unique<BodyState>();
    BodyState& s = *rb.state_;
    s.rb = &rb;
    s.object = &rb.object();
    s.owner = this;
    s.proxy.body = &s;
    // Mass 1 and the empty shape only get the body constructed; ReaddBody sets the real mass, and
    // Build the shape.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &s.empty);
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s.proxy);
    SceneObject& o = rb.object();
    btTransform t = PoseOf(o, Vector3::zero());
    s.body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the step between these two transforms, so
    // both start at the same pose.
    s.body->setInterpolationWorldTransform(t);
    s.lastMatrix = o.localToWorldMatrix();
    // Unregister saves the velocities in these fields, so motion survives disabling and enabling.
    // ReaddBody zeroes them again for a kinematic body.
    s.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    s.body->setAngularVelocity(ToBt(rb.pendingAngular_));
    ReaddBody(s);
    bodies.push_back(&s);
    MarkSubtree(o);
    topologyDirty = true;
}

void PhysicsImpl::Unregister(Rigidbody& rb) {
    BodyState* s = rb.state_.get();
    if (!s) return;
    rb.pendingVelocity_ = FromBt(s->body->getLinearVelocity());
    rb.pendingAngular_ = FromBt(s->body->getAngularVelocity());
    // Keeps Unbuild from putting the body back into the world while it is being taken apart.
    s->removing = true;
    // Colliders hold a plain pointer to their body. Unbuilding clears it, and the next Sync finds
    // them another body or makes them static.
    for (ColliderState* c : colliders)
        if (c->proxy.body == s) Unbuild(*c);
    RemoveLeaf(*s);
    if (s->body->isInWorld()) world->removeRigidBody(s->body.get());
    std::erase(bodies, s);
    std::erase(flying, s);
    topologyDirty = true;
    // Frees the state, so it has to come after every list has dropped it.
    rb.state_.reset();
}

// Unbuilds the colliders below a new body, so that the next Sync looks up their body afresh.
void PhysicsImpl::MarkSubtree(SceneObject& root) {
    for (Collider* c : root.GetBehavioursInChildren<Collider>(true))
        if (c->state_ && c->state_->owner == this) Unbuild(*c->state_);
}

// The first solid collider on the body's own object becomes the body's main shape. The rest, such
// as triggers, colliders on children and second colliders, get a collision object of their own,
// tied to the body through the proxy alone.
void PhysicsImpl::Build(ColliderState& s) {
    Collider& c = *s.collider;
    SceneObject& o = c.object();
    BodyState* body = BodyAbove(o);
    s.key = {c.shape(), c.center, o.lossyScale(), c.isTrigger, o.layer()};
    s.lastMatrix = o.localToWorldMatrix();
    float extent = 0;
    s.shape = MakeShape(s.key, extent);
    // The layer is cut to 0..31, as it is used as a shift count and as an index into the masks.
    s.proxy = {&c, body, static_cast<uint32_t>(o.layer()) & 31u, c.isTrigger};
    s.main = body && &body->rb->object() == &o && !c.isTrigger && !body->main;
    if (s.main) {
        btCollisionShape* use = s.shape.get();
        // The body's origin stays at the object's pivot, so an off-centre shape is wrapped in a
        // compound. The offset is scaled by hand: centre (0, 1, 0) at scale 2 sits at (0, 2, 0).
        if (c.center != Vector3::zero()) {
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            btTransform offset(btQuaternion::getIdentity(),
                               ToBt(Vector3::Scale(c.center, s.key.scale)));
            compound->addChildShape(offset, s.shape.get());
            s.offsetShape = std::move(compound);
            use = s.offsetShape.get();
        }
        body->main = &s;
        body->sweepExtent = extent;
        body->canFly = s.key.shape.kind == ColliderShape::Kind::Box && !s.offsetShape;
        if (body->canFly) {
            body->half = static_cast<btBoxShape&>(*s.shape).getHalfExtentsWithMargin();
            body->longAxis = body->half.maxAxis();
        }
        body->body->setCollisionShape(use);
        // From here the body is known by this collider. Its own proxy names no collider, and
        // Allowed refuses such a proxy.
        body->body->setUserPointer(&s.proxy);
        ReaddBody(*body);
    } else {
        s.own = std::make_unique<btCollisionObject>();
        s.own->setCollisionShape(s.shape.get());
        s.own->setUserPointer(&s.proxy);
        // A child collider follows its body's object and is not simulated, hence kinematic;
        // without a body it is static.
        int flags =
            body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.own->setCollisionFlags(flags);
        s.own->setWorldTransform(PoseOf(o, c.center));
        s.own->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world->addCollisionObject(s.own.get(), GroupOf(s.proxy), MaskOf(s.proxy));
        PlaceLeaf(s);
    }
    s.built = true;
}

void PhysicsImpl::Unbuild(ColliderState& s) {
    if (!s.built) return;
    if (s.main) {
        BodyState& b = *s.proxy.body;
        b.main = nullptr;
        b.sweepExtent = 0;
        b.canFly = false;
        RemoveLeaf(b);
        // The body must let go of the collider's shape before that shape is freed below.
        b.body->setCollisionShape(&b.empty);
        b.body->setUserPointer(&b.proxy);
        if (!b.removing) ReaddBody(b);
    } else if (s.own) {
        RemoveLeaf(s);
        world->removeCollisionObject(s.own.get());
    }
    // Users go before what they point to: the collision object, then the compound, then the shape
    // inside it.
    s.own.reset();
    s.offsetShape.reset();
    s.shape.reset();
    s.built = false;
    s.main = false;
    s.proxy.body = nullptr;
    topologyDirty = true;
}

// Applies the Rigidbody's settings and adds the body afresh, because Bullet takes the group and
// mask only when a body is added. The copies kept in b are what Sync compares to notice a later
// change.
void PhysicsImpl::ReaddBody(BodyState& b) {
    btRigidBody& body = *b.body;
    if (body.isInWorld()) world->removeRigidBody(&body);
    Rigidbody& rb = *b.rb;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    b.freeze = rb.freezeRotation;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Without a main collider the body still moves, but pushes nothing.
    if (!b.main) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Bullet treats mass 0 as static, so a dynamic body keeps at least a tiny mass.
        float m = std::max(b.mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (b.main) body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
    }
    // Must follow setMassProps, which raises the static flag for mass 0; a kinematic body would
    // otherwise count as static too.
    body.setCollisionFlags(flags);
    body.setDamping(b.drag, b.angularDrag);
    body.setAngularFactor(b.freeze ? 0.0f : 1.0f);
    body.updateInertiaTensor();
    if (b.gravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    bool ccd = b.main && !b.kinematic && b.sweepExtent > 0;
    // A box with a smallest half extent of 0.5 is swept once it moves more than 0.5 in a step, as
    // a sphere of radius 0.45 that fits inside it.
    body.setCcdMotionThreshold(ccd ? b.sweepExtent : 0);
    body.setCcdSweptSphereRadius(ccd ? b.sweepExtent * 0.9f : 0);
    body.forceActivationState(DISABLE_DEACTIVATION);
    const Proxy& proxy = b.main ? b.main->proxy : b.proxy;
    world->addRigidBody(&body, GroupOf(proxy), MaskOf(proxy));
    b.flown = false;
    if (!b.kinematic && b.gravity) body.setGravity(world->getGravity());
    if (b.kinematic && b.main)
        PlaceLeaf(b);
    else
        RemoveLeaf(b);
}

// One bit per layer: layer 3 gives 8. Layer 31 gives a negative int, so readers cast it back to
// unsigned.
int PhysicsImpl::GroupOf(const Proxy& p) const {
    return p.collider ? static_cast<int>(1u << p.layer) : 0;
}

int PhysicsImpl::MaskOf(const Proxy& p) const {
    return p.collider ? static_cast<int>(layerMasks[p.layer]) : 0;
}

// Masks are stored in Bullet's entries, so each collider is unbuilt here and added with the new
// mask by the next Sync.
void PhysicsImpl::RefreshAllFilters() {
    for (ColliderState* c : colliders)
        Unbuild(*c);
}

// Brings Bullet up to date with the scene. Bodies come first, because the collider loop reads
// their moved flag.
void PhysicsImpl::Sync(bool beforeStep) {
    topologyDirty = false;
    for (BodyState* b : bodies) {
        // Mass, drag and the like matter to the step alone, not to queries.
        if (beforeStep) {
            const Rigidbody& rb = *b->rb;
            if (rb.isKinematic != b->kinematic || rb.mass != b->mass ||
                rb.useGravity != b->gravity || rb.freezeRotation != b->freeze ||
                rb.drag != b->drag || rb.angularDrag != b->angularDrag)
                ReaddBody(*b);
        }
        SceneObject& o = *b->object;
        const Matrix4x4& m = o.localToWorldMatrix();
        b->moved = m.m != b->lastMatrix.m;
        if (!b->moved) continue;
        btTransform t = PoseOf(o, Vector3::zero());
        b->body->setWorldTransform(t);
        // A kinematic body keeps its old interpolation pose, from which Bullet works out the
        // velocity it pushes with. For a dynamic body the move is a teleport and adds none.
        if (!b->kinematic) b->body->setInterpolationWorldTransform(t);
        b->lastMatrix = m;
        if (b->flown) continue;
        world->updateSingleAabb(b->body.get());
        if (b->leaf) PlaceLeaf(*b);
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState& c = *colliders[i];
        Collider& col = *c.collider;
        SceneObject& o = *c.object;
        if (!c.built) {
            Build(c);
            continue;
        }
        // A body's own collider moves with the body, which was looked at above.
        const bool moved =
            c.main ? c.proxy.body->moved : o.localToWorldMatrix().m != c.lastMatrix.m;
        // Scale is part of the matrix, so it is read again only after a move.
        ShapeKey key{col.shape(), col.center, moved ? o.lossyScale() : c.key.scale, col.isTrigger,
                     o.layer()};
        if (!(key == c.key)) {
            Unbuild(c);
            Build(c);
            continue;
        }
        if (!moved || c.main) continue;
        c.lastMatrix = o.localToWorldMatrix();
        if (c.own) {
            c.own->setWorldTransform(PoseOf(o, col.center));
            world->updateSingleAabb(c.own.get());
            if (c.leaf) PlaceLeaf(c);
        }
    }
    if (beforeStep) UpdateFlight();
    // Rebuilding through Unbuild sets the flag again, so it is cleared once more at the end.
    topologyDirty = false;
}

// Syncs once per frame, unless colliders or bodies came, went or were unbuilt. An object merely
// moved after the frame's first query is picked up by the next sync.
void PhysicsImpl::SyncForQuery() {
    if (!topologyDirty && host && host->clock().frameCount == queriedFrame) return;
    if (host) queriedFrame = host->clock().frameCount;
    Sync(false);
}

void PhysicsImpl::Step(float dt) {
    Sync(true);
    for (BodyState* b : bodies) {
        // Taken before Fly and Bullet change them, so both hold the state at the start of the
        // step.
        b->prevPos = b->body->getWorldTransform().getOrigin();
        b->prevVel = b->body->getLinearVelocity();
    }
    Fly(dt);
    // With 0 substeps Bullet advances by exactly dt in one step, without its own fixed-rate clock.
    world->stepSimulation(dt, 0);
    for (BodyState* b : bodies) {
        if (b->kinematic) continue;
        const btTransform& t = b->body->getWorldTransform();
        SceneObject& o = *b->object;
        // A body that does not spin keeps its rotation (Bullet's differs from it
        // by rounding alone), which spares the matrix-to-quaternion conversion.
        if (b->body->getAngularVelocity().isZero())
            o.SetPosition(FromBt(t.getOrigin()));
        else
            o.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // Remembers the pose just written, so the next Sync doesn't take the body's own motion for
        // a move from outside.
        b->lastMatrix = o.localToWorldMatrix();
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsImpl>()) {}
PhysicsWorld::~PhysicsWorld() {
    // Queries keep a plain pointer here, which would dangle after this object is gone.
    if (g_queryTarget.physics == this) g_queryTarget = {};
}

PhysicsWorld& PhysicsWorld::Ensure(World& world) {
    PhysicsWorld* p = world.GetSystem<PhysicsWorld>();
    if (!p) p = &world.AddSystem(std::make_unique<PhysicsWorld>());
    p->impl_->Attach(world);
    return *p;
}

void PhysicsWorld::FixedStep(World& world) {
    impl_->Attach(world);
    impl_->Step(world.clock().fixedDeltaTime);
    impl_->GatherAndDispatch();
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->world->setGravity(ToBt(g));
    // Bullet sets the bodies in its world alone.
    for (BodyState* b : impl_->bodies)
        if (b->flown && b->gravity) b->body->setGravity(ToBt(g));
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}
