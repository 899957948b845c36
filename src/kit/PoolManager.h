// The level's object pools: ready-made inactive copies of templates, handed out
// in turn (oldest first) so nothing is cloned while the player is shooting.
#pragma once

#include "kit/MonoSingleton.h"
#include "kit/PoolObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

#include <deque>
#include <unordered_map>

class PoolManager : public MonoSingleton<PoolManager> {
public:
    // One pooled copy of a template.
    class ObjectInstance {
    public:
        Ref<SceneObject> gameObject;
        bool hasPoolObjectComponent = false;
        Ref<PoolObject> poolObjectComponent; // the copy's own PoolObject, if it carries one

        // Wraps a fresh copy and deactivates it.
        explicit ObjectInstance(SceneObject& objectInstance);
        // Places and wakes the copy; does nothing once it has been destroyed.
        void Reuse(Vector3 position, Quaternion rotation);
        // Moves the idle copy under `parent` (local values kept) and tells it where home is.
        void SetParent(SceneObject& parent);
        PoolObject* GetPoolObject() const { return poolObjectComponent.get(); }
    };

    // Template instance id -> its ring of copies.
    std::unordered_map<int, std::deque<ObjectInstance>> poolDictionary;

    // Clones `prefab` `poolSize` times under a new holder "<name> pool"; a template
    // that already has a pool keeps it as it is.
    void CreatePool(const SceneObject& prefab, int poolSize);

    // The next live copy of `prefab`'s template, placed and woken, as its T. None when the
    // template has no pool or no copy of it is left; copies destroyed elsewhere are dropped.
    template <class T> T* ReuseObject(const T& prefab, Vector3 position, Quaternion rotation);
    // The same through a handle; none when the handle is empty.
    template <class T> T* ReuseObject(const Ref<T>& prefab, Vector3 position, Quaternion rotation) {
        T* p = prefab.get();
        return p ? ReuseObject(*p, position, rotation) : nullptr;
    }

    // How many copies the pool of `prefab`'s template holds (0 without a pool).
    int PoolSize(const SceneObject& prefab) const;

private:
    ObjectInstance* NextLive(int key);
};

template <class T>
T* PoolManager::ReuseObject(const T& prefab, Vector3 position, Quaternion rotation) {
    ObjectInstance* instance = NextLive(prefab.object().GetInstanceID());
    if (!instance) return nullptr;
    instance->Reuse(position, rotation);
    return dynamic_cast<T*>(instance->GetPoolObject());
}
