/*
 * Takes a copy out of use at once or after a wait, both through the same deactivate-and-reparent
 * step. The flag raised by the delayed form stays up until OnObjectReuse clears it.
 */
#include "kit/PoolObject.h"

void PoolObject::OnObjectReuse() {
    destroyActivated = false;
}

void PoolObject::SetPoolParent(SceneObject* parent) {
    poolParent = parent;
}

void PoolObject::ReturnToPool() {
    object().SetParent(poolParent.get(), true);
}

void PoolObject::Destroy() {
    object().SetActive(false);
    ReturnToPool();
}

void PoolObject::Destroy(float t) {
    if (destroyActivated) return;
    destroyActivated = true;
    StartRoutine(DestroyRoutine(t));
}

Routine PoolObject::DestroyRoutine(float t) {
    co_await Wait(t);
    Destroy();
}
