// Every arrow, shot or cloned: launched as a physics body, nose along its
// flight, its kind (normal, fire, ice) carried by its tag, reacting to what it
// meets, and back to the pool 10 seconds after it is done.
#pragma once

#include "archery/ObjectTags.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

#include <memory>

class CoroutineItem;

class Arrow : public Behaviour {
public:
    Ref<SceneObject> standartArrow; // the normal look
    Ref<SceneObject> fireArrow;     // the fire look
    Ref<SceneObject> iceArrow;      // the ice look
    Ref<Rigidbody> rb;              // while it flies
    Ref<TrailRenderer> trailRenderer;
    Ref<SceneObject> groundHitPref;   // effect where it lands on the ground; optional
    Ref<SceneObject> obstacleHitPref; // effect where it strikes an obstacle; optional
    bool hasLanded = false;           // stuck, bounced or taken off the bow

    void fields(FieldVisitor& v) override;

    // A fresh body if needed, then `power` units per second along its forward.
    void Shoot(float power);
    // A fresh body if needed, with the velocity of `originArrow`'s body.
    void Multiply(Ref<SceneObject> originArrow);
    // Kind changes; each returns the arrow's own scene object.
    SceneObject* SetArrowOnFire();
    SceneObject* SetArrowOnIce();
    SceneObject* SetNormal();
    SceneObject* SetKind(ArrowKind kind);
    // Asks for the return to the pool, 10 seconds after the first request.
    void ReturnToPool();
    static constexpr float kReturnDelay = 10;

    // A trail of `seconds` only, until the arrow goes idle: the arrow camera
    // rides a few metres behind, where the full trail would fill the screen.
    void ShortenTrail(float seconds);

    // Removes the physics body now (the behaviour itself goes at the end of the frame).
    void DestroyRigidbody();
    // The idle state of a pooled arrow: under `poolParent` (none: the pool's own
    // holder), normal, no body, not landed, box collider on, inactive.
    void GoIdle(SceneObject* poolParent);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void AddRigidbody();
    // Out of the holder's list (the supply's empty flag refreshed right after).
    void LeaveHolderList();
    // Out of the list, stopped and pinned where it is, marked landed.
    void Land();
    SceneObject* Become(const char* tag, SceneObject* look);
    // `effect` at the point of contact, within the supply's budget of the frame.
    void PlayImpact(const Ref<SceneObject>& effect, const Collision& collision);

    Ref<BoxCollider> box_;
    float trailTime_ = 0;                   // the trail's own length in seconds, from the template
    std::shared_ptr<CoroutineItem> return_; // the pending return, while it runs
};
