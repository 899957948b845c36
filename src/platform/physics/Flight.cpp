// Flight by the engine. A dynamic body whose main collider is a centred box,
// with no drag and no spin, and whose layer meets neither its own nor any
// other dynamic body's, flies outside Bullet's world: a volley of arrows then
// costs no broadphase pairs and no swept tests against each other.
//
// Each step it is integrated as Bullet does (gravity and forces into the
// velocity, then the velocity into the position) and meets triggers in the
// steps Bullet's bodies meet them: those its box lies in where the step
// starts, and those its centre enters on the way, found exactly (the box
// stands as its axis and its four long edges). When a static or kinematic
// solid lies in the way of the box's front (the end ahead along the flight)
// within two steps, or on the box where the step ends, the body goes back
// into Bullet's world before the step and Bullet carries it from there: the
// contact, its data and any bounce are Bullet's, as for every body.
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RayShapes.h"

namespace {

struct Collect : btDbvt::ICollide {
    explicit Collect(std::vector<const btCollisionObject*>& out) : out(out) {}
    void Process(const btDbvtNode* leaf) override {
        out.push_back(static_cast<const btCollisionObject*>(leaf->data));
    }
    std::vector<const btCollisionObject*>& out;
};

// Where the segment first touches the object: fraction 0 when it starts inside.
bool Touch(const btCollisionObject& o, const btVector3& from, const btVector3& to,
           btScalar& fraction, btVector3& normal) {
    const btCollisionShape& shape = *o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    if (PointInside(shape, pose, from)) {
        fraction = 0;
        normal.setZero();
        return true;
    }
    return RayEnter(shape, pose, from, to, fraction, normal);
}

} // namespace

bool PhysicsImpl::Flies(const BodyState& b, uint32_t dynamicLayers) const {
    if (!engineFlight || b.kinematic || !b.canFly || b.struck || b.removing || b.drag != 0)
        return false;
    if (!b.body->getAngularVelocity().isZero()) return false;
    const uint32_t layer = b.main->proxy.layer, meets = layerMasks[layer];
    return !(meets >> layer & 1u) && !(meets & dynamicLayers);
}

void PhysicsImpl::UpdateFlight() {
    uint32_t dynamicLayers = 0;
    for (const BodyState* b : bodies)
        if (b->dynamic() && b->main) dynamicLayers |= 1u << b->main->proxy.layer;
    flying.clear();
    flyingLayers = 0;
    for (BodyState* b : bodies) {
        const bool flies = Flies(*b, dynamicLayers);
        if (flies != b->flown) {
            if (flies) {
                world->removeRigidBody(b->body.get());
                b->flown = true;
            } else {
                ReaddBody(*b);
            }
        }
        if (!flies) continue;
        flying.push_back(b);
        flyingLayers |= 1u << b->main->proxy.layer;
    }
}

void PhysicsImpl::Fly(float dt) {
    flightFound.clear();
    for (BodyState* b : flying)
        if (b->flown) FlyOne(*b, dt);
}

void PhysicsImpl::FlyOne(BodyState& b, float dt) {
    btRigidBody& body = *b.body;
    btTransform& pose = body.getWorldTransform();
    // Bullet's sums: gravity joins the forces as a force, and they change the velocity.
    const btScalar inverseMass = body.getInvMass();
    const btVector3 weight =
        inverseMass != 0 ? body.getGravity() * (1 / inverseMass) : btVector3(0, 0, 0);
    const btVector3 v =
        body.getLinearVelocity() + (body.getTotalForce() + weight) * (inverseMass * dt);
    const btVector3 from = pose.getOrigin(), to = from + v * dt;
    const btMatrix3x3& basis = pose.getBasis();
    const int k = b.longAxis;
    btVector3 axis = basis.getColumn(k) * b.half[k];
    if (axis.dot(v) < 0) axis = -axis;
    // The box's long edges beside its axis: a segment of the axis stands for
    // the box when these parallel ones are tried with it.
    const btVector3 across = basis.getColumn((k + 1) % 3) * b.half[(k + 1) % 3],
                    up = basis.getColumn((k + 2) % 3) * b.half[(k + 2) % 3];
    const btVector3 lines[] = {btVector3(0, 0, 0), across + up, across - up, up - across,
                               -across - up};
    btScalar f;
    btVector3 n;
    auto boxTouches = [&](const btCollisionObject& o, const btVector3& a, const btVector3& z) {
        for (const btVector3& l : lines)
            if (Touch(o, a + l, z + l, f, n)) return true;
        return false;
    };
    // The front's path is looked at a step further, so that Bullet has the
    // approach as well as the contact.
    const btVector3 noseFrom = from + axis, tailFrom = from - axis, nose = to + axis,
                    tail = to - axis, ahead = nose + v * dt;

    // What may be met: the leaves whose boxes meet the box around the body
    // where the step starts and ends and the front's path.
    btVector3 lo = noseFrom, hi = noseFrom;
    for (const btVector3& p : {tailFrom, ahead, tail}) {
        lo.setMin(p);
        hi.setMax(p);
    }
    const btVector3 width = across.absolute() + up.absolute();
    lo -= width;
    hi += width;
    const btDbvtVolume around = btDbvtVolume::FromMM(lo, hi);
    nearby.clear();
    Collect collect(nearby);
    solidTree.collideTVNoStackAlloc(solidTree.m_root, around, sweepStack, collect);
    const size_t solids = nearby.size();
    const Proxy& self = b.main->proxy;
    for (size_t i = 0; i < solids; ++i)
        if (Allowed(self, ProxyOf(nearby[i])) &&
            (boxTouches(*nearby[i], noseFrom, ahead) || boxTouches(*nearby[i], tail, nose))) {
            // A solid ahead: Bullet steps the body from here, contacts and all.
            b.struck = true;
            ReaddBody(b);
            return;
        }
    triggerTree.collideTVNoStackAlloc(triggerTree.m_root, around, sweepStack, collect);
    // Triggers, met as Bullet's bodies meet them: the box where the step
    // starts (Bullet finds contacts before it moves a body), and any volume
    // the centre enters on its way.
    for (size_t i = solids; i < nearby.size(); ++i) {
        const btCollisionObject& o = *nearby[i];
        const Proxy& other = ProxyOf(&o);
        if (Allowed(self, other) &&
            (boxTouches(o, tailFrom, noseFrom) ||
             RayEnter(*o.getCollisionShape(), o.getWorldTransform(), from, to, f, n)))
            flightFound.push_back(
                MakeFound(*self.collider, *other.collider, true, from, btVector3(0, 0, 0)));
    }
    body.setLinearVelocity(v);
    body.clearForces();
    pose.setOrigin(to);
}

void PhysicsWorld::SetEngineFlight(bool on) {
    impl_->engineFlight = on;
}

int PhysicsWorld::flownBodies() const {
    int n = 0;
    for (const BodyState* b : impl_->bodies)
        n += b->flown;
    return n;
}
