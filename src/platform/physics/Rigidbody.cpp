/*
 * Puts one velocity and force interface over two states: registered with a physics world, where
 * state_ leads to the Bullet body, and unregistered, where values rest in the pending fields.
 * Enabling registers the component, and disabling or destroying it unregisters it. Setters and
 * getters test state_ first, so they work in either state.
 */
#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (state_) state_->owner->Unregister(*this);
}

void Rigidbody::fields(FieldVisitor& v) {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("freezeRotation", freezeRotation);
}

void Rigidbody::OnEnable() {
    if (auto* pw = world().GetSystem<PhysicsWorld>()) pw->impl_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (state_) state_->owner->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    return state_ ? FromBt(state_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!state_) {
        pendingVelocity_ = v;
        return;
    }
    state_->body->setLinearVelocity(ToBt(v));
    // Bullet lets resting bodies sleep, and a sleeping one would not move with its new velocity.
    state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ ? FromBt(state_->body->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (!state_) {
        pendingAngular_ = v;
        return;
    }
    state_->body->setAngularVelocity(ToBt(v));
    state_->body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The floor keeps the impulse division finite for a zero or negative mass.
    float m = mass > 1e-7f ? mass : 1e-7f;
    if (!state_) {
        // Without a body, Force and Acceleration are dropped; an impulse of 10 at mass 2 adds 5.
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / m;
        return;
    }
    if (isKinematic) return;
    btRigidBody& body = *state_->body;
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the body's mass in the step, which cancels this factor when both
        // masses agree.
        body.applyCentralForce(ToBt(force * m));
        break;
    case ForceMode::Impulse:
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(force / m));
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
        break;
    }
    body.activate(true);
}
