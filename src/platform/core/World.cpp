/*
 * Keeps the life cycle of a world's objects in step with its frame loop. Enabling a behaviour
 * queues it in pendingStarts_; RunStarts gives it OnStart and merges it into the sorted step lists
 * that Frame walks. Destroy only files a request, which EndOfFrame carries out through TearDown;
 * the remains wait in graveyards until Compact has pruned the lists and frees them. Raw pointers
 * in those lists therefore stay valid while hooks run. Hooks reach their world through a
 * per-thread pointer, which CurrentWorldScope sets and puts back.
 */
#include "platform/core/World.h"

#include "platform/core/FieldCopy.h"
#include "platform/core/Log.h"
#include "platform/core/WorldLocal.h"

#include <algorithm>
#include <atomic>

namespace {

// Per thread: worlds on different threads each see their own.
thread_local World* g_current = nullptr;
// Atomic because worlds on different threads draw from the same counter.
std::atomic<uint64_t> g_nextSerial{1};

// Fixed steps a single frame may take; longer stalls drop simulated time.
constexpr int kMaxFixedSteps = 16;
// In seconds; absorbs rounding in summed times. With a fixedDeltaTime of 0.02, an accumulator at
// 0.0199995 still gets its step.
constexpr double kTimeTolerance = 1e-6;

// The instance ID breaks ties, so behaviours of equal class order keep one fixed sequence. The
// step lists must stay sorted by this, as RunStarts merges into them.
bool ExecutionOrder(const Behaviour* a, const Behaviour* b) {
    if (a->type().executionOrder != b->type().executionOrder)
        return a->type().executionOrder < b->type().executionOrder;
    return a->GetInstanceID() < b->GetInstanceID();
}

} // namespace

// Members are built in the order the class declares them: options_ must precede random_, which
// reads the seed, and clock_ must precede routines_, which is given it.
World::World(WorldOptions options)
    : options_(std::move(options)), serial_(g_nextSerial++), random_(options_.seed),
      routines_(clock_), scenes_(*this) {
    MakeCurrent();
}

// Objects go before systems, so that destroy hooks can still reach the systems. This world is
// current meanwhile; afterwards the earlier one returns, or null if that was this world, whose
// address is about to die.
World::~World() {
    World* previous = g_current;
    MakeCurrent();
    DestroyAllNow();
    systems_.clear();
    g_current = previous == this ? nullptr : previous;
}

World& World::Current() {
    if (!g_current) {
        Log::Error("no world exists: game code ran before the engine started");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

// Slot numbers are shared by all worlds and never handed back; each world indexes its own locals_
// with them.
int NextWorldLocalSlot() {
    static std::atomic<int> next{0};
    return next++;
}

CurrentWorldScope::CurrentWorldScope(World& world) : previous_(g_current) {
    g_current = &world;
}

// Runs on an exception too, and nested scopes unwind in reverse, so each one restores what it
// found.
CurrentWorldScope::~CurrentWorldScope() {
    g_current = previous_;
}

void World::Frame(double unscaledDelta) {
    MakeCurrent();
    double dt = std::max(0.0, unscaledDelta);
    Clock& c = clock_;
    c.frameCount++;
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.unscaledTime += dt;
    // The cap applies before the scale, and only to scaled time. A 0.5 s frame with
    // maximumDeltaTime 0.1 and timeScale 2 advances time by 0.2, while unscaledTime gains the full
    // 0.5.
    double scaled = std::min(dt, static_cast<double>(c.maximumDeltaTime)) * c.timeScale;
    c.deltaTime = static_cast<float>(scaled);
    c.time += scaled;

    RunSystems(&WorldSystem::Input);

    fixedAccumulator_ += scaled;
    int steps = 0;
    // What is left over carries to the next frame: 0.05 accumulated at a step of 0.02 runs two
    // steps and keeps 0.01.
    while (fixedAccumulator_ + kTimeTolerance >= c.fixedDeltaTime && steps < kMaxFixedSteps) {
        c.inFixedStep = true;
        c.fixedTime += c.fixedDeltaTime;
        RunSteps(fixedUpdates_, [](Behaviour& b) { b.OnFixedUpdate(); });
        RunSystems(&WorldSystem::FixedStep);
        c.inFixedStep = false;
        fixedAccumulator_ -= c.fixedDeltaTime;
        ++steps;
    }
    // After a full run of steps at most one step of backlog survives. With a step of 0.02 and 0.5
    // accumulated, 16 steps use 0.32, and the remaining 0.18 is cut to 0.02.
    if (steps == kMaxFixedSteps)
        fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(c.fixedDeltaTime));

    // Starting before the update pass gives a new behaviour its first OnUpdate in the same frame.
    // Its first OnFixedUpdate waits for a later frame, since the fixed steps have already run.
    RunStarts();
    RunSteps(updates_, [](Behaviour& b) { b.OnUpdate(); });

    routines_.ResumeReady();

    RunSystems(&WorldSystem::Animate);

    RunSteps(lateUpdates_, [](Behaviour& b) { b.OnLateUpdate(); });
    RunSystems(&WorldSystem::Late);

    // Comes before rendering, so objects whose destroy fell due are already gone when Render runs.
    EndOfFrame();

    RunSystems(&WorldSystem::Render);
    RunSystems(&WorldSystem::AfterRender);
}

void World::RunSystems(void (WorldSystem::*hook)(World&)) {
    // By index: a hook may add a system (a module's Ensure), which grows the list.
    for (size_t i = 0; i < systems_.size(); ++i)
        (systems_[i].second.get()->*hook)(*this);
}

template <class Step> void World::RunSteps(std::vector<Behaviour*>& list, Step step) {
    // Behaviours that start during this pass join the lists at the next merge,
    // and destroyed ones stay allocated until the end of the frame. The lists
    // hold only behaviours whose type has the step, and the enable hook has
    // run exactly while a behaviour is enabled, on an active object and not
    // dying, so that one flag of the behaviour's own decides.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b->enableHookRan_) step(*b);
    }
}

// OnStart may enable further behaviours, which queue up again, so this repeats until the queue is
// empty. The limit of 64 rounds stops an endless chain; what remains waits for the next frame.
void World::RunStarts() {
    for (int pass = 0; pass < 64 && !pendingStarts_.empty(); ++pass) {
        // Taken out of the member first, because EnableHook may push to pendingStarts_ while the
        // batch is being walked.
        std::vector<Behaviour*> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::stable_sort(batch.begin(), batch.end(), ExecutionOrder);
        for (Behaviour* b : batch) {
            // Cleared before the checks, so that a behaviour skipped for being disabled is queued
            // again by its next EnableHook.
            b->startQueued_ = false;
            if (b->dying_ || b->started_ || !b->enableHookRan_) continue;
            b->started_ = true;
            newlyStarted_.push_back(b);
            b->OnStart();
        }
    }
    if (newlyStarted_.empty()) return;
    std::stable_sort(newlyStarted_.begin(), newlyStarted_.end(), ExecutionOrder);
    // Appends the new behaviours, already sorted, and merges the two sorted runs. With class
    // orders 1, 5 in the list and 3 new, 1, 5, 3 becomes 1, 3, 5. A behaviour destroyed since its
    // OnStart is left out.
    auto merge = [&](std::vector<Behaviour*>& list, bool BehaviourType::*has) {
        size_t old = list.size();
        for (Behaviour* b : newlyStarted_)
            if (!b->dying_ && b->type_->*has) list.push_back(b);
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(old), list.end(),
                           ExecutionOrder);
    };
    merge(updates_, &BehaviourType::hasUpdate);
    merge(fixedUpdates_, &BehaviourType::hasFixedUpdate);
    merge(lateUpdates_, &BehaviourType::hasLateUpdate);
    newlyStarted_.clear();
}

// Each behaviour gets OnCreate and then OnEnable before the next one's turn. OnCreate needs only
// an active object, so a disabled behaviour gets it too.
void World::Activate(std::vector<Behaviour*>& list) {
    CurrentWorldScope current(*this);
    std::stable_sort(list.begin(), list.end(), ExecutionOrder);
    for (Behaviour* b : list) {
        if (b->dying_ || !b->object_->activeInHierarchy_) continue;
        if (!b->created_) {
            b->created_ = true;
            b->OnCreate();
        }
        // Checked afresh, since OnCreate may have disabled or destroyed the behaviour, or
        // deactivated its object.
        if (b->enabled_ && !b->enableHookRan_ && !b->dying_ && b->object_->activeInHierarchy_)
            EnableHook(*b);
    }
}

void World::Deactivate(std::vector<Behaviour*>& list) {
    CurrentWorldScope current(*this);
    std::stable_sort(list.begin(), list.end(), ExecutionOrder);
    for (Behaviour* b : list) {
        routines_.StopAll(*b);
        // An OnDisable earlier in this loop may have made the object active again; then the hook
        // is not run.
        if (b->enableHookRan_ && !b->object_->activeInHierarchy_) DisableHook(*b);
    }
}

void World::EnableHook(Behaviour& b) {
    CurrentWorldScope current(*this);
    b.enableHookRan_ = true;
    // startQueued_ keeps a behaviour switched off and on before its first start from being queued
    // twice.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.push_back(&b);
    }
    components_.Add(b, b.type_->listedKind);
    b.OnEnable();
}

void World::DisableHook(Behaviour& b) {
    CurrentWorldScope current(*this);
    // Cleared before the call, so that the test after it can tell whether OnDisable turned the
    // behaviour on again.
    b.enableHookRan_ = false;
    b.OnDisable();
    // OnDisable may have enabled it again.
    if (!b.enableHookRan_) components_.Remove(b, b.type_->listedKind);
}

// Gathers the changes of all roots before running hooks, then runs every OnDisable pass ahead of
// the OnEnable pass.
void World::ActivateRoots(const std::vector<SceneObject*>& roots) {
    std::vector<Behaviour*> on, off;
    for (SceneObject* r : roots)
        r->UpdateActiveInHierarchy(r->ParentLive(), on, off);
    Deactivate(off);
    Activate(on);
}

std::unique_ptr<SceneObject> World::CreateDetached(std::string name) {
    std::unique_ptr<SceneObject> o(new SceneObject(*this));
    o->name = std::move(name);
    return o;
}

SceneObject* World::AttachRoot(std::unique_ptr<SceneObject> object, Scene& scene) {
    SceneObject* o = object.get();
    o->parent_ = nullptr;
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
    o->MarkDirty();
    // Last, because hooks waiting for the object to go live need its scene and ownership in place.
    o->RefreshActive();
    return o;
}

SceneObject* World::CreateObject(std::string name, Scene* scene) {
    if (!scene) scene = scenes_.GetActiveScene();
    if (!scene) scene = scenes_.CreateScene("Untitled");
    return AttachRoot(CreateDetached(std::move(name)), *scene);
}

// Works in two passes: the whole tree is built first, filling remap, and only then are fields
// copied. A behaviour may refer to a child cloned after it, whose copy would not be in remap yet
// in a single pass.
std::unique_ptr<SceneObject> World::CloneDetached(const SceneObject& original) {
    ObjectRemap remap;
    std::vector<std::pair<Behaviour*, Behaviour*>> pairs;
    auto clone = [&](auto& self, const SceneObject& src) -> std::unique_ptr<SceneObject> {
        std::unique_ptr<SceneObject> c = CreateDetached(src.name);
        c->tag = src.tag;
        c->layer_ = src.layer_;
        c->activeSelf_ = src.activeSelf_;
        c->localPosition_ = src.localPosition_;
        c->localRotation_ = src.localRotation_;
        c->localScale_ = src.localScale_;
        remap[&src] = c.get();
        for (auto& b : src.behaviours_) {
            if (b->dying_ || !b->type_->create) continue;
            std::unique_ptr<Behaviour> nb = b->type_->create();
            nb->object_ = c.get();
            nb->type_ = b->type_;
            // Set directly, without a hook: the copy is not live yet.
            nb->enabled_ = b->enabled_;
            remap[b.get()] = nb.get();
            pairs.emplace_back(b.get(), nb.get());
            c->behaviours_.push_back(std::move(nb));
        }
        for (auto& child : src.children_) {
            std::unique_ptr<SceneObject> cc = self(self, *child);
            cc->parent_ = c.get();
            c->children_.push_back(std::move(cc));
        }
        return c;
    };
    std::unique_ptr<SceneObject> root = clone(clone, original);
    for (auto& [from, to] : pairs)
        CopyFields(*from, *to, remap);
    return root;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent,
                                bool worldPositionStays) {
    std::unique_ptr<SceneObject> copy = CloneDetached(original);
    SceneObject* c = copy.get();
    if (parent) {
        parent->AddChild(std::move(copy));
        if (worldPositionStays) {
            c->SetPosition(original.position());
            c->SetRotation(original.rotation());
        }
        return c;
    }
    Scene* scene = scenes_.GetActiveScene();
    if (!scene) scene = scenes_.CreateScene("Untitled");
    // A root has no parent to add to its pose, so the world pose becomes the local one. An
    // original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) gives a root
    // at (11, 0, 0).
    if (original.parent_) {
        c->localPosition_ = original.position();
        c->localRotation_ = original.rotation();
    }
    return AttachRoot(std::move(copy), *scene);
}

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = CloneDetached(original);
    SceneObject* c = copy.get();
    // Enough for a root, and in place before AttachRoot makes it live. Under a parent the pose is
    // set again in world terms: position (1, 0, 0) under a plain parent at (10, 0, 0) ends as
    // local (-9, 0, 0).
    c->localPosition_ = position;
    c->localRotation_ = rotation;
    if (parent) {
        parent->AddChild(std::move(copy));
        c->SetPosition(position);
        c->SetRotation(rotation);
        return c;
    }
    Scene* scene = scenes_.GetActiveScene();
    if (!scene) scene = scenes_.CreateScene("Untitled");
    return AttachRoot(std::move(copy), *scene);
}

void World::Destroy(SceneObject& object, float delay) {
    if (object.scene() == &scenes_.templateScene()) {
        Log::Error("templates are not destroyed; destroy their copies", &object);
        return;
    }
    // Due times follow the scaled clock, so a delay stands still while timeScale is 0. A negative
    // delay counts as none.
    destroyQueue_.push_back({RefBase(&object), clock_.time + std::max(0.0f, delay)});
}

void World::Destroy(Behaviour& behaviour, float delay) {
    destroyQueue_.push_back({RefBase(&behaviour), clock_.time + std::max(0.0f, delay)});
}

void World::DontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = object.root();
    if (&root != &object)
        Log::Warning("only root objects are kept across scene loads; keeping its root", &object);
    // Nothing to move if the root has no scene, is already kept, or belongs to a template scene.
    if (!root.scene_ || root.scene_ == &scenes_.persistentScene() || root.scene_->holdsTemplates_)
        return;
    std::unique_ptr<SceneObject> self = root.Detach();
    AttachRoot(std::move(self), scenes_.persistentScene());
}

// Destroy hooks may request more destroys; those are handled in the same frame for up to 16
// rounds, and later ones wait for the next frame.
void World::EndOfFrame() {
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        std::vector<DestroyRequest> due;
        // Requests still waiting move to the front in their old order. One whose target is already
        // dead counts as due, which drops it from the queue.
        auto split = std::stable_partition(
            destroyQueue_.begin(), destroyQueue_.end(), [&](const DestroyRequest& r) {
                return r.at > clock_.time + kTimeTolerance && r.target.alive();
            });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(destroyQueue_.end()));
        // Removed before any teardown, as hooks may add to destroyQueue_ during the loop below.
        destroyQueue_.erase(split, destroyQueue_.end());
        if (due.empty()) break;
        for (DestroyRequest& r : due) {
            Object* o = r.target.object();
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                // Already torn down, either by a second request or along with a parent, since
                // TearDown marks the whole subtree.
                if (so->destroyQueued_) continue;
                TearDown(*so);
                if (std::unique_ptr<SceneObject> self = so->Detach())
                    graveyard_.push_back(std::move(self));
            } else if (auto* b = dynamic_cast<Behaviour*>(o)) {
                TearDown(*b);
            }
        }
    }
    // Ahead of Compact, so that objects handed to DestroyNow here are freed in the same frame.
    scenes_.Progress();
    RunSystems(&WorldSystem::EndOfFrame);
    Compact();
}

// Marks the subtree, runs OnDisable, then OnDestroy, each across the whole tree. Memory is not
// freed here.
void World::TearDown(SceneObject& object) {
    CurrentWorldScope current(*this);
    std::vector<Behaviour*> on, off;
    auto mark = [&](auto& self, SceneObject& o) -> void {
        o.destroyQueued_ = true;
        for (auto& c : o.children_)
            self(self, *c);
    };
    mark(mark, object);
    object.UpdateActiveInHierarchy(false, on, off);
    Deactivate(off);
    // Collected after Deactivate, because OnDisable may have added or removed behaviours.
    std::vector<Behaviour*> all;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        for (auto& b : o.behaviours_)
            all.push_back(b.get());
        for (auto& c : o.children_)
            self(self, *c);
    };
    collect(collect, object);
    for (Behaviour* b : all) {
        routines_.StopAll(*b);
        // A behaviour that never had OnCreate gets no OnDestroy.
        if (b->created_ && !b->dying_) b->OnDestroy();
    }
    // A second loop, so that no behaviour is marked dying by this teardown until every OnDestroy
    // in the tree has run.
    for (Behaviour* b : all) {
        b->dying_ = true;
        components_.Remove(*b, b->type_->listedKind);
    }
    needsCompact_ = true;
}

void World::TearDown(Behaviour& b) {
    if (b.dying_) return;
    CurrentWorldScope current(*this);
    routines_.StopAll(b);
    if (b.enableHookRan_) DisableHook(b);
    if (b.created_) b.OnDestroy();
    b.dying_ = true;
    components_.Remove(b, b.type_->listedKind);
    // Looked up after the hooks, which may have changed the list. Ownership moves to the graveyard
    // before the erase, which would otherwise delete a behaviour that the step lists still point
    // to.
    auto& list = b.object_->behaviours_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &b; });
    if (it != list.end()) {
        behaviourGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    needsCompact_ = true;
}

// Hooks run at once, but the memory lasts until the next Compact.
void World::DestroyNow(std::unique_ptr<SceneObject> object) {
    if (!object) return;
    if (!object->destroyQueued_) TearDown(*object);
    graveyard_.push_back(std::move(object));
    needsCompact_ = true;
}

// The lists must be pruned before the graveyards are cleared: the tests read dying_ from the very
// behaviours about to be freed. Erasing keeps the order that RunStarts relies on.
void World::Compact() {
    if (!needsCompact_) return;
    auto prune = [](std::vector<Behaviour*>& list, bool BehaviourType::*has) {
        std::erase_if(list, [&](Behaviour* b) { return b->dying_ || !(b->type_->*has); });
    };
    prune(updates_, &BehaviourType::hasUpdate);
    prune(fixedUpdates_, &BehaviourType::hasFixedUpdate);
    prune(lateUpdates_, &BehaviourType::hasLateUpdate);
    std::erase_if(pendingStarts_, [](Behaviour* b) { return b->dying_; });
    needsCompact_ = false;
    graveyard_.clear();
    behaviourGraveyard_.clear();
}

void World::DestroyAllNow() {
    destroyQueue_.clear();
    scenes_.UnloadAllNow();
    // Forces the Compact below even if the unload tore nothing down.
    needsCompact_ = true;
    Compact();
}

// Searches only the root's own behaviours, not those of its children; null if `b` is not among
// them or the copy's list is too short.
Behaviour* CounterpartIn(const SceneObject& originalRoot, const Behaviour& b,
                         SceneObject& copyRoot) {
    const auto& from = originalRoot.behaviours();
    const auto& to = copyRoot.behaviours();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == &b) return to[i].get();
    return nullptr;
}

// This and the functions below use the object's own world, which need not be the thread's current
// one.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent,
                         bool worldPositionStays) {
    return original.world().Instantiate(original, parent, worldPositionStays);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         SceneObject* parent) {
    return original.world().Instantiate(original, position, rotation, parent);
}

void Destroy(SceneObject& object, float delay) {
    object.world().Destroy(object, delay);
}
void Destroy(Behaviour& behaviour, float delay) {
    behaviour.world().Destroy(behaviour, delay);
}
void DontDestroyOnLoad(SceneObject& object) {
    object.world().DontDestroyOnLoad(object);
}
