/*
 * Builds rings of inactive copies keyed by the template's instance id and hands them out in
 * rotation. CreatePool fills a ring; ReuseObject takes the next live copy through NextLive, then
 * places and wakes it. A copy stays in its ring while in use, so with three copies the fourth
 * request gets the first again.
 */
#include "kit/PoolManager.h"

#include "platform/core/World.h"

PoolManager::ObjectInstance::ObjectInstance(SceneObject& objectInstance)
    : gameObject(objectInstance) {
    objectInstance.SetActive(false);
    if (PoolObject* p = objectInstance.GetBehaviour<PoolObject>()) {
        hasPoolObjectComponent = true;
        poolObjectComponent = p;
    }
}

void PoolManager::ObjectInstance::Reuse(Vector3 position, Quaternion rotation) {
    SceneObject* o = gameObject.get();
    if (!o) return;
    o->SetPositionAndRotation(position, rotation);
    // The reset hook runs before activation, so an idle copy wakes with its state already reset.
    if (PoolObject* p = poolObjectComponent.get()) p->OnObjectReuse();
    o->SetActive(true);
}

void PoolManager::ObjectInstance::SetParent(SceneObject& parent) {
    if (SceneObject* o = gameObject.get()) o->SetParent(&parent, false);
    if (PoolObject* p = poolObjectComponent.get()) p->SetPoolParent(&parent);
}

void PoolManager::CreatePool(const SceneObject& prefab, int poolSize) {
    int key = prefab.GetInstanceID();
    // Even a size of 0 registers the key, so a later call with a larger size adds nothing.
    if (poolDictionary.contains(key)) return;
    std::deque<ObjectInstance>& pool = poolDictionary[key];

    SceneObject* holder = world().CreateObject(prefab.name + " pool", object().scene());
    holder->SetParent(&object());
    for (int i = 0; i < poolSize; ++i) {
        SceneObject* copy = Instantiate(prefab);
        pool.emplace_back(*copy);
        pool.back().SetParent(*holder);
    }
}

PoolManager::ObjectInstance* PoolManager::NextLive(int key) {
    auto it = poolDictionary.find(key);
    if (it == poolDictionary.end()) return nullptr;
    std::deque<ObjectInstance>& ring = it->second;
    while (!ring.empty()) {
        // Copied out first, because pop_front destroys the front element.
        ObjectInstance instance = ring.front();
        ring.pop_front();
        if (!instance.gameObject) continue;
        ring.push_back(instance);
        return &ring.back();
    }
    return nullptr;
}

int PoolManager::PoolSize(const SceneObject& prefab) const {
    auto it = poolDictionary.find(prefab.GetInstanceID());
    return it == poolDictionary.end() ? 0 : static_cast<int>(it->second.size());
}
