// Behaviours: units of game logic attached to a scene object. The engine calls
// their hooks in the frame order of the world (see World.h).
#pragma once

#include "platform/core/BehaviourType.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>

class SceneObject;
class World;
class Collider;
struct Collision;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    SceneObject& object() const { return *object_; }
    World& world() const;
    const BehaviourType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    // Enabling and disabling run OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Designer-set fields, listed once for loading, cloning and validation.
    // Classes deriving from a class with fields list the base's fields first.
    virtual void fields(FieldVisitor& visitor) { (void)visitor; }

    // Runs the routine's first step now and the rest in the frame loop. A stopped
    // routine started again continues after the wait it was stopped in.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // Hooks, called by the engine. Overrides never call these base versions: the
    // empty per-frame, fixed and late steps tell the engine the class has none.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate();
    virtual void OnFixedUpdate();
    virtual void OnLateUpdate();
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class ComponentRegistry;
    friend struct BehaviourHooks;

    SceneObject* object_ = nullptr;
    BehaviourType* type_ = nullptr;
    int routineCount_ = 0;
    int listedSlot_ = -1; // place in the world's list of its kind, -1 when not listed
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableHookRan_ = false;
    bool destroyQueued_ = false;
    bool dying_ = false;
};

// Lets engine modules (physics, UI) raise hooks on behaviours.
struct BehaviourHooks {
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void CollisionEnter(Behaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
};
