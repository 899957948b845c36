// Cost per frame of 5,000 running tweens: half moves of scene objects, half
// plain floats, all looping so none ends during the run. The baseline frame
// has the same objects and no tweens.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTweens = 5000;

void MakeObjects(World& world, std::vector<SceneObject*>& objects) {
    for (int i = 0; i < kTweens / 2; ++i)
        objects.push_back(world.CreateObject("o"));
}

void BM_FrameWith5000Tweens(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    TweenSystem::Ensure(world);
    std::vector<SceneObject*> objects;
    MakeObjects(world, objects);
    std::vector<float> values(kTweens / 2);
    for (int i = 0; i < kTweens / 2; ++i) {
        Tweens::Move(*objects[i], Vector3(1, 2, 3 + i % 7), 0.5f + (i % 5) * 0.1f)
            .SetEase(Ease::InOutSine)
            .SetLoops(999999, LoopType::Yoyo);
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 0.7f)
            .SetLoops(-1, LoopType::Restart);
    }
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWith5000Tweens)->Unit(benchmark::kMicrosecond);

void BM_BaselineFrameWithoutTweens(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    TweenSystem::Ensure(world);
    std::vector<SceneObject*> objects;
    MakeObjects(world, objects);
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
}
BENCHMARK(BM_BaselineFrameWithoutTweens)->Unit(benchmark::kMicrosecond);

} // namespace
