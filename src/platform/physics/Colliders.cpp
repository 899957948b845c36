/*
 * Connects colliders to the physics world: enabling one registers it if the world has a
 * PhysicsWorld, and disabling or destroying it unregisters it through the owner held in its state.
 * The box, sphere and capsule types add only their dimensions, handed over as a ColliderShape.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

Collider::Collider() = default;

Collider::~Collider() {
    if (state_) state_->owner->Unregister(*this, false);
}

void Collider::fields(FieldVisitor& v) {
    v("isTrigger", isTrigger);
    v("center", center);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A built collider answers from its proxy without walking the parents; null then means it has
    // no body.
    if (state_ && state_->built) return state_->proxy.body ? state_->proxy.body->rb : nullptr;
    // Starts at the collider's own object, so the nearest active body wins and disabled ones are
    // passed over.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (Rigidbody* rb : o->GetBehaviours<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (auto* pw = world().GetSystem<PhysicsWorld>()) pw->impl_->Register(*this);
}

void Collider::OnDisable() {
    if (state_) state_->owner->Unregister(*this);
}

void BoxCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("size", size);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

void SphereCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("radius", radius);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

void CapsuleCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
