// Physics: rigid bodies, colliders, trigger volumes and ray casts, run by the
// PhysicsWorld system in every fixed step. Contacts reach behaviours through
// OnTriggerEnter / OnTriggerExit / OnCollisionEnter on both objects involved.
//
// Rules of contact:
// - A collider belongs to the nearest enabled Rigidbody on its object or above
//   it; without one it is static. Trigger contacts need a rigid body (kinematic
//   counts) on at least one side; collisions need a dynamic body on one side.
// - Two layers may be told never to meet (collisions, triggers alike). In
//   assets/project.json, by layer name or number:
//     "layerCollisions": { "ignore": [["Arrow", "Arrow"], ["Enemy", "Trajectory"]] }
// - Fast bodies are swept from their old to their new position each step, so
//   they raise trigger enter / exit for volumes they cross within one step and
//   stop at solids instead of passing through them.
// - The first ray cast of a frame (and any after a change of bodies or
//   colliders) syncs moved colliders; a collider moved between two casts of the
//   same frame is seen where it was at the first of them.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"
#include "platform/core/WorldSystem.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

class JsonView;
class Rigidbody;
struct ColliderState;
struct BodyState;

// How AddForce acts: Force and Acceleration over one fixed step (Force divided
// by mass), Impulse and VelocityChange at once (Impulse divided by mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query reports trigger volumes: as Physics::queriesHitTriggers says,
// never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// A body moved by the physics step (dynamic) or by its transform (kinematic).
class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false; // follows its transform, pushes dynamic bodies
    bool freezeRotation = false;

    void fields(FieldVisitor& v) override;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(Vector3 v);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct BodyState;
    friend struct PhysicsImpl;
    std::unique_ptr<BodyState> state_;
    Vector3 pendingVelocity_, pendingAngular_; // kept while no physics world holds it
};

// The shape of a collider in its object's local units (before object scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 size;      // box
    float radius = 0;  // sphere, capsule
    float height = 0;  // capsule, end to end
    int direction = 1; // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

// A solid or trigger volume on a scene object; its enabled flag switches it.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;
    bool isTrigger = false;
    Vector3 center; // offset in the object's local space

    void fields(FieldVisitor& v) override;
    virtual ColliderShape shape() const = 0;
    // The rigid body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct ColliderState;
    friend struct PhysicsImpl;
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    void fields(FieldVisitor& v) override;
    ColliderShape shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    void fields(FieldVisitor& v) override;
    ColliderShape shape() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1; // 0 x, 1 y, 2 z
    void fields(FieldVisitor& v) override;
    ColliderShape shape() const override;
};

// What OnCollisionEnter receives: the other side and the first contact. The
// normal points from the other collider toward the receiver; relativeVelocity
// is the other body's velocity minus the receiver's, just before the contact.
struct Collision {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point, normal, relativeVelocity;
};

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point, normal;
    float distance = 0;
};

// Game-facing access to the current world's physics.
struct Physics {
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Whether the current world's queries with UseGlobal report triggers (on
    // unless changed; each world keeps its own).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // The nearest hit along the ray within maxDistance on the masked layers.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets, once each, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
               int layerMask = AllLayers,
               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

struct PhysicsImpl;

// The physics of one world. Each fixed step: sync static and kinematic
// colliders from their transforms, step once, write dynamic bodies back,
// then raise trigger exits, trigger enters and collision enters in order of
// the colliders' instance ids.
class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    // The world's physics system, added when it has none.
    static PhysicsWorld& Ensure(World& world);

    void FixedStep(World& world) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction q);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IsLayerCollisionIgnored(int a, int b) const;
    // Whether bodies that may fly outside Bullet's world do (on unless
    // changed): a dynamic body whose own collider is a centred box, with no
    // drag and no spin, on a layer that meets no dynamic body, is integrated
    // and swept by the engine until a solid comes near.
    void SetEngineFlight(bool on);
    // How many bodies the engine flies now.
    int flownBodies() const;
    // Reads the optional "layerCollisions" section of a project document (layer
    // names as the current world knows them); on error changes nothing.
    bool LoadLayerCollisions(const JsonView& project, std::string& error);

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsImpl> impl_;
};
