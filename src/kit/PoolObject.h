// The behaviour a poolable template carries: knows its pool's holder and goes
// back under it when its user is done with it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class PoolObject : public Behaviour {
public:
    bool destroyActivated = false; // a delayed return is pending; cleared on reuse
    Ref<SceneObject> poolParent;   // the pool's holder object

    // Called when the pool hands the instance out again; derived classes reset their state here.
    virtual void OnObjectReuse();
    void SetPoolParent(SceneObject* parent);
    // Moves the object back under its holder, keeping its world placement.
    void ReturnToPool();
    // Deactivates the object and returns it to the pool.
    void Destroy();
    // Does the same `t` seconds from now; ignored while a delayed return is pending.
    void Destroy(float t);

protected:
    Routine DestroyRoutine(float t);
};
