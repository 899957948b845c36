// The world: every scene, object, behaviour and routine of one game run, and
// the frame loop that drives them. One frame, in order:
//   1. input systems
//   2. fixed steps as many as the scaled time asks (each: behaviours'
//      OnFixedUpdate, then the systems' FixedStep, where physics calls back)
//   3. OnStart of behaviours that have not had it, then OnUpdate; both in
//      execution order (class order, then creation order)
//   4. routines whose wait is over resume
//   5. animation systems (animators, tweens)
//   6. OnLateUpdate, then late systems (the data folder and stores checking their files)
//   7. deferred destroys, scene loading and unloading
//   8. rendering, then the systems' AfterRender (input clears its frame state)
#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Layers.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

struct WorldOptions {
    uint64_t seed = 1;
    std::string assetsDir = VOLLEY_ASSETS_DIR; // scene and template paths are relative to it
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code reaches through Time, Random, the free
    // functions below and the per-world statics (WorldInstance.h,
    // WorldLocal.h): on each thread, the one most recently made current (or
    // created). A frame makes its world current; the hooks a world runs
    // outside a frame (loading, enabling, destroying) run with it current.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();
    // Unique over the run and never reused, unlike a world's address.
    uint64_t serial() const { return serial_; }

    // Advances one frame by `unscaledDelta` real seconds.
    void Frame(double unscaledDelta);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RandomSource& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    Layers& layers() { return layers_; }
    // The enabled components of every listed kind (cameras, renderers, animators, ...).
    ComponentRegistry& components() { return components_; }
    const ComponentRegistry& components() const { return components_; }
    const std::string& assetsDir() const { return options_.assetsDir; }

    // A new empty object, a root of `scene` (default: the active scene).
    SceneObject* CreateObject(std::string name, Scene* scene = nullptr);
    // An object that belongs to no scene yet: inactive, its hooks wait until
    // it is attached with AttachRoot or parented under a live object.
    std::unique_ptr<SceneObject> CreateDetached(std::string name);
    SceneObject* AttachRoot(std::unique_ptr<SceneObject> object, Scene& scene);

    // Copies `original` (a template or a live object) with its children,
    // behaviours and field values; references into the copy point into the copy.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             bool worldPositionStays = false);
    SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    // The copy detached, for loaders that apply overrides before it goes live.
    std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

    // Destroys at the end of this frame, or of the first frame `delay` seconds on.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Behaviour& behaviour, float delay = 0);
    // Keeps a root object (and its children) alive across scene unloads.
    void DontDestroyOnLoad(SceneObject& object);

    template <class T> T& AddSystem(std::unique_ptr<T> system);
    template <class T> T* GetSystem() const;

    // This world's value in per-world slot `slot` (see WorldLocal.h), made
    // from T's default on first use.
    template <class T> T& Local(int slot);

    size_t behaviourCount() const { return updates_.size() + pendingStarts_.size(); }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class SceneManager;

    void ActivateRoots(const std::vector<SceneObject*>& roots);
    void Activate(std::vector<Behaviour*>& list);
    void Deactivate(std::vector<Behaviour*>& list);
    void EnableHook(Behaviour& b);
    void DisableHook(Behaviour& b);
    void Register(Behaviour& b);
    void RunStarts();
    // Calls `step` on each behaviour of `list` whose enable hook has run.
    template <class Step> void RunSteps(std::vector<Behaviour*>& list, Step step);
    void EndOfFrame();
    void TearDown(SceneObject& object);
    void TearDown(Behaviour& behaviour);
    void Compact();
    void DestroyNow(std::unique_ptr<SceneObject> object);
    void DestroyAllNow();
    // Runs one hook of every system, those added during the pass included.
    void RunSystems(void (WorldSystem::*hook)(World&));

    struct LocalValue {
        virtual ~LocalValue() = default;
    };
    template <class T> struct LocalOf final : LocalValue { T value{}; };

    WorldOptions options_;
    uint64_t serial_;
    // Outlives every object: their destroy hooks may still reach these.
    std::vector<std::unique_ptr<LocalValue>> locals_;
    Clock clock_;
    RandomSource random_;
    RoutineScheduler routines_;
    Layers layers_;
    ComponentRegistry components_;
    SceneManager scenes_;
    double fixedAccumulator_ = 0;

    std::vector<Behaviour*> pendingStarts_;
    std::vector<Behaviour*> newlyStarted_;
    std::vector<Behaviour*> updates_, fixedUpdates_, lateUpdates_;

    struct DestroyRequest {
        RefBase target;
        double at;
    };
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Behaviour>> behaviourGraveyard_;
    bool needsCompact_ = false;

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
};

template <class T> T& World::AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T> T* World::GetSystem() const {
    for (auto& [id, s] : systems_)
        if (id == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
}

template <class T> T& World::Local(int slot) {
    const size_t i = static_cast<size_t>(slot);
    if (i >= locals_.size()) locals_.resize(i + 1);
    if (!locals_[i]) locals_[i] = std::make_unique<LocalOf<T>>();
    return static_cast<LocalOf<T>&>(*locals_[i]).value;
}

// Makes a world current for its lifetime, then the one current before.
class CurrentWorldScope {
public:
    explicit CurrentWorldScope(World& world);
    ~CurrentWorldScope();
    CurrentWorldScope(const CurrentWorldScope&) = delete;
    CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

private:
    World* previous_;
};

// Game-facing shorthands on the object's own world.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                         bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         SceneObject* parent = nullptr);
// The same behaviour on a fresh copy of its object.
template <class T> T* Instantiate(const T& behaviour, SceneObject* parent = nullptr);
template <class T>
T* Instantiate(const T& behaviour, Vector3 position, Quaternion rotation,
               SceneObject* parent = nullptr);
void Destroy(SceneObject& object, float delay = 0);
void Destroy(Behaviour& behaviour, float delay = 0);
void DontDestroyOnLoad(SceneObject& object);

// The behaviour at the same place in the copy as `b` is in its original.
Behaviour* CounterpartIn(const SceneObject& originalRoot, const Behaviour& b,
                         SceneObject& copyRoot);

template <class T> T* Instantiate(const T& behaviour, SceneObject* parent) {
    SceneObject& root = behaviour.object();
    SceneObject* copy = Instantiate(root, parent);
    return copy ? static_cast<T*>(CounterpartIn(root, behaviour, *copy)) : nullptr;
}

template <class T>
T* Instantiate(const T& behaviour, Vector3 position, Quaternion rotation, SceneObject* parent) {
    SceneObject& root = behaviour.object();
    SceneObject* copy = Instantiate(root, position, rotation, parent);
    return copy ? static_cast<T*>(CounterpartIn(root, behaviour, *copy)) : nullptr;
}
