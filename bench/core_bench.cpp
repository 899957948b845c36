// Costs of the engine core: per-frame steps, routine resumption and cloning.
// Each engine figure has a baseline measured in the same run: the same work
// done by hand without the engine's bookkeeping.
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

namespace {

// Pairs engine work with hand-written equivalents, so that the difference shows what the engine's
// bookkeeping costs. The engine side fills a World with updating behaviours, routines or a
// template hierarchy, and times frames or clones. The frame and routine benchmarks run one untimed
// frame after their setup, and they and their baselines report items processed, so their rates
// compare directly. The cloning group reports plain time per pass for a 20-object hierarchy.
class Empty : public Behaviour {
protected:
    // The barrier makes the compiler assume memory changed, so the body is not empty to the
    // optimiser. Plain::Update has the same body, which keeps the two loops comparable.
    void OnUpdate() override { benchmark::ClobberMemory(); }
};

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    for (int i = 0; i < state.range(0); ++i)
        world.CreateObject("o")->AddBehaviour<Empty>();
    // Keeps whatever the first frame does for newly added behaviours out of the timing.
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    // One item is one object's update in one frame: 100 iterations with 10,000 objects count as
    // 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000);

// Baseline: a virtual call per object through a plain vector, each object
// as large as the engine's behaviour.
struct Plain {
    virtual ~Plain() = default;
    virtual void Update() { benchmark::ClobberMemory(); }
    char body[sizeof(Empty) - sizeof(void*)] = {};
};
static_assert(sizeof(Plain) == sizeof(Empty));

void BM_BaselineVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(std::make_unique<Plain>());
    for (auto _ : state)
        for (auto& o : objects)
            o->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineVirtualCalls)->Arg(10000);

class Waiter : public Behaviour {
public:
    // Never finishes, so the number of live routines stays at the benchmark's argument and each
    // frame resumes every one of them once.
    Routine Loop() {
        for (;;)
            co_await NextFrame();
    }
};

void BM_FrameResumingRoutines(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    // One host owns all the routines, so the figure grows with routines and not with scene
    // objects.
    Waiter* host = world.CreateObject("host")->AddBehaviour<Waiter>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartRoutine(host->Loop());
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Two sizes show whether the cost per routine holds as the count grows; the bare coroutine
// baseline must use the same two.
BENCHMARK(BM_FrameResumingRoutines)->Arg(10000)->Arg(500);

class Sleeper : public Behaviour {
public:
    // At 1/60 per frame this wait would take 6e10 frames to end, so no routine wakes during a run.
    Routine Sleep() { co_await Wait(1e9); }
};

// Routines in a long timed wait: each frame only checks them.
void BM_FrameCheckingTimedWaits(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    Sleeper* host = world.CreateObject("host")->AddBehaviour<Sleeper>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartRoutine(host->Sleep());
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameCheckingTimedWaits)->Arg(10000);

// Baseline: the same checks on one contiguous array of wake times, each
// beside the routine it would wake.
void BM_BaselineTimedChecks(benchmark::State& state) {
    struct Timed {
        double wakeAt;
        void* routine;
    };
    std::vector<Timed> timed(size_t(state.range(0)), Timed{1e9, nullptr});
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        benchmark::DoNotOptimize(time);
        for (Timed& t : timed)
            if (time >= t.wakeAt) benchmark::DoNotOptimize(t.routine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineTimedChecks)->Arg(10000);

// Baseline: bare coroutines resumed from a vector of handles, each frame
// carrying as much besides the coroutine as the engine's routine does.
struct Bare {
    struct promise_type {
        char state[sizeof(routine_detail::State)] = {};
        Bare get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle with no destructor: copies of Bare share one coroutine frame, and whoever
    // holds them must destroy it exactly once.
    std::coroutine_handle<promise_type> handle;
};

Bare BareLoop() {
    for (;;)
        co_await std::suspend_always{};
}

void BM_BaselineBareCoroutines(benchmark::State& state) {
    std::vector<Bare> all;
    for (int i = 0; i < state.range(0); ++i)
        all.push_back(BareLoop());
    for (auto _ : state)
        for (auto& c : all)
            c.handle.resume();
    // The loops never end by themselves, so their frames are freed here, outside the timed loop.
    for (auto& c : all)
        c.handle.destroy();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineBareCoroutines)->Arg(10000)->Arg(500);

class Part : public Behaviour {
public:
    int hits = 3;
    float speed = 1.5f;
    std::string label = "part";
    Ref<SceneObject> link;
    // Shows each member to the visitor by name; a member added to Part must be added here too, or
    // the visitor won't see it.
    void fields(FieldVisitor& v) override {
        v("hits", hits);
        v("speed", speed);
        v("label", label);
        v("link", link);
    }
};

// A root with 19 descendants in two levels, each with a behaviour that refers
// to its parent inside the copy.
SceneObject* MakeTemplate(World& world) {
    SceneObject* root = world.CreateObject("template");
    root->AddBehaviour<Part>();
    SceneObject* parent = root;
    // Children 1, 6, 11 and 16 hang from the root and each other child from the one before it.
    // That gives four chains: 1 to 5, 6 to 10, 11 to 15 and 16 to 19.
    for (int i = 1; i < 20; ++i) {
        SceneObject* o = world.CreateObject("child");
        o->SetParent(i % 5 == 1 ? root : parent);
        o->SetLocalPosition({static_cast<float>(i), 0, 0});
        o->AddBehaviour<Part>()->link = o->parent();
        parent = o;
    }
    return root;
}

void BM_CloneTemplate20(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    SceneObject* t = MakeTemplate(world);
    for (auto _ : state) {
        // The copy is owned by this pointer and freed at the end of the pass, so the time covers
        // destruction as well as cloning.
        std::unique_ptr<SceneObject> copy = world.CloneDetached(*t);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CloneTemplate20);

void BM_InstantiateAndDestroy20(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    SceneObject* t = MakeTemplate(world);
    for (auto _ : state) {
        SceneObject* copy = Instantiate(*t);
        Destroy(*copy);
        // The frame is timed too, so this figure holds a whole world step on top of making and
        // destroying the copy.
        world.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_InstantiateAndDestroy20);

// Baseline: the same 20 objects built by hand (no field copy, no remapping).
void BM_BaselineBuild20(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    for (auto _ : state) {
        std::unique_ptr<SceneObject> root = world.CreateDetached("template");
        root->AddBehaviour<Part>();
        SceneObject* parent = root.get();
        // Must follow the same parent rule as MakeTemplate, or the two hierarchies differ in
        // shape. Here each child is handed over detached to its parent, and link stays unset.
        for (int i = 1; i < 20; ++i) {
            SceneObject* o =
                (i % 5 == 1 ? root.get() : parent)->AddChild(world.CreateDetached("child"));
            o->SetLocalPosition({static_cast<float>(i), 0, 0});
            o->AddBehaviour<Part>();
            parent = o;
        }
        // As in BM_CloneTemplate20, the hierarchy is freed at the end of each pass, within the
        // timing.
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_BaselineBuild20);

} // namespace
