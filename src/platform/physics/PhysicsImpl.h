// Inside the physics module only: the Bullet world behind PhysicsWorld and the
// per-collider and per-body state it keeps.
#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// What a Bullet collision object stands for; its user pointer points here.
struct Proxy {
    Collider* collider = nullptr; // none for a rigid body without a solid collider
    BodyState* body = nullptr;    // the attached body, none when static
    uint32_t layer = 0;
    bool trigger = false;
};

// Everything that decides a collider's Bullet shape; a change rebuilds it.
struct ShapeKey {
    ColliderShape shape;
    Vector3 center, scale;
    bool trigger = false;
    int layer = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderState {
    Collider* collider;
    SceneObject* object; // the collider's, kept here to spare a load per sync
    PhysicsImpl* owner;
    Proxy proxy;
    ShapeKey key;
    Matrix4x4 lastMatrix; // not kept for a body's own collider, which moves with it
    bool built = false;
    bool main = false; // the shape of its body's btRigidBody, not an object of its own
    std::unique_ptr<btCollisionShape> shape, offsetShape;
    std::unique_ptr<btCollisionObject> own;
    btDbvtNode* leaf = nullptr; // its leaf in the trigger tree or the solid tree
};

struct BodyState {
    Rigidbody* rb;
    SceneObject* object; // the body's, kept here to spare a load per sync
    PhysicsImpl* owner;
    Proxy proxy;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    ColliderState* main = nullptr;
    Matrix4x4 lastMatrix;
    bool kinematic = false, gravity = true, freeze = false;
    bool moved = false; // its object had moved at the last sync
    float mass = 1, drag = 0, angularDrag = 0;
    float sweepExtent = 0; // steps longer than this are swept
    btVector3 prevPos{0, 0, 0}, prevVel{0, 0, 0};
    bool removing = false; // being unregistered: not put back into the world
    // Flight by the engine (Flight.cpp): a body whose main collider is a box
    // centred on it can fly outside Bullet's world; `half` is the box's half
    // size, longest along `longAxis` (body space). `flown` while it does;
    // `struck` once a solid came near, after which Bullet carries it.
    btVector3 half{0, 0, 0};
    int longAxis = 2;
    bool canFly = false, flown = false, struck = false;
    btDbvtNode* leaf = nullptr; // a kinematic body's solid in the solid tree
    bool dynamic() const { return !kinematic; }
};

// A pair of colliders in contact, keyed by their instance ids (lower first).
struct ContactPair {
    uint64_t key;
    Ref<Collider> a, b;
    bool trigger;
    bool delivered; // its enter has been raised
};

// A touching pair found after a step, before it is compared with the last one.
struct FoundContact {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    btVector3 point, normalOnB; // normal from b toward a
};

struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    uint64_t key;
    Ref<Collider> a, b;
    btVector3 point{0, 0, 0}, normalOnB{0, 0, 0}, velA{0, 0, 0}, velB{0, 0, 0};
};

struct PhysicsImpl {
    PhysicsImpl();
    ~PhysicsImpl();

    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    World* host = nullptr;
    std::vector<ColliderState*> colliders; // registration order
    std::vector<BodyState*> bodies;
    std::vector<BodyState*> flying; // the flown bodies as of the last step's start
    uint32_t flyingLayers = 0;      // their layers
    std::vector<ContactPair> pairs; // sorted by key
    std::vector<ContactPair> merged;
    std::vector<FoundContact> found;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> deferred;    // exits raised while a contact is being delivered
    std::vector<Ref<Behaviour>> receivers; // of the contact being delivered
    // The trigger volumes alone, kept where the broadphase has them: a sweep
    // walks this small tree rather than the broadphase and all its arrows.
    btDbvt triggerTree;
    // The static and kinematic solids, for the bodies the engine flies.
    btDbvt solidTree;
    btAlignedObjectArray<const btDbvtNode*> sweepStack; // kept from sweep to sweep
    std::vector<const btCollisionObject*> nearby;       // a flown body's candidates
    std::vector<FoundContact> flightFound;              // what flown bodies met this step
    bool engineFlight = true;
    int dispatching = 0;
    std::array<uint32_t, 32> layerMasks;
    bool topologyDirty = true;
    int64_t queriedFrame = -1;      // the frame of the last sync for a query
    bool queriesHitTriggers = true; // what queries with UseGlobal do

    // Lifecycle of behaviours.
    void Register(Collider& c);
    // `notify`: raise trigger exits for its contacts (not from destructors).
    void Unregister(Collider& c, bool notify = true);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Attach(World& w);
    static BodyState* StateOf(Rigidbody& rb);

    // Bullet side.
    bool Allowed(const Proxy& a, const Proxy& b) const;
    // Bullet's collision group and mask of a collider's object: its layer's
    // bit and the layers it meets; none for a body without a solid collider.
    int GroupOf(const Proxy& p) const;
    int MaskOf(const Proxy& p) const;
    // Brings Bullet up to date with moved objects and changed colliders; before
    // a step also with changed body settings.
    void Sync(bool beforeStep);
    void SyncForQuery();
    void Step(float dt);
    void MarkSubtree(SceneObject& root);
    void Build(ColliderState& c);
    void Unbuild(ColliderState& c);
    void ReaddBody(BodyState& b);
    void RefreshAllFilters();

    // Contacts.
    void GatherAndDispatch();
    void Sweep(BodyState& b);
    // A collider's leaf in the trigger or solid tree: put where its broadphase
    // box is, or taken out; the same for a kinematic body's own solid.
    void PlaceLeaf(ColliderState& c);
    void RemoveLeaf(ColliderState& c);
    void PlaceLeaf(BodyState& b);
    void RemoveLeaf(BodyState& b);

    // Flight by the engine (Flight.cpp).
    bool Flies(const BodyState& b, uint32_t dynamicLayers) const;
    // Takes the bodies that may fly out of Bullet's world and puts back those that may not.
    void UpdateFlight();
    // Before Bullet's step: integrates the flown bodies one step and sweeps
    // them (their contacts go to flightFound), or hands one near a solid back.
    void Fly(float dt);
    void FlyOne(BodyState& b, float dt);
    // Flown bodies the ray meets, through `visit(object)`.
    template <class F> void VisitFlown(uint32_t mask, F&& visit) {
        if (!(mask & flyingLayers)) return;
        for (BodyState* b : flying)
            if (b->flown && (mask >> b->main->proxy.layer & 1u)) visit(*b->body);
    }
    // The found contact of `self` with `other`, ordered by instance id; `normal`
    // points from `other` toward `self`.
    static FoundContact MakeFound(Collider& self, Collider& other, bool trigger,
                                  const btVector3& point, const btVector3& normal);
    void Dispatch(const ContactEvent& e);
    void Deliver(const ContactEvent& e);
    btVector3 VelocityOf(const Collider& c) const;
};

// The world that this thread's static queries went to last and its physics:
// game code casts by the hundred a frame, and finding the system each time
// costs more than a short cast. Keyed by the world's serial, which no later
// world reuses; forgotten when that physics goes.
struct QueryTarget {
    uint64_t world = 0;
    PhysicsWorld* physics = nullptr;
};
inline thread_local QueryTarget g_queryTarget;

inline const Proxy& ProxyOf(const btCollisionObject* o) {
    return *static_cast<const Proxy*>(o->getUserPointer());
}

btVector3 ToBt(Vector3 v);
Vector3 FromBt(const btVector3& v);
btQuaternion ToBt(Quaternion q);
Quaternion FromBt(const btQuaternion& q);
