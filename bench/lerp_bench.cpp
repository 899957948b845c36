// Cost per frame of many interpolation routines running at once.
#include "kit/CoroutineTemplate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Host : public Behaviour {};

// Frames of a world running range(0) endless float interpolations on one owner.
void BM_FrameWithConcurrentLerps(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    Host* host = world.CreateObject("host")->AddBehaviour<Host>();
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    auto settings = std::make_shared<CoroutineTemplate::Settings>(false, 0.0f, true, true);
    settings->curve = CoroutineTemplate::EaseInOutCurve();
    std::vector<std::shared_ptr<CoroutineItem>> items;
    for (size_t i = 0; i < values.size(); ++i)
        items.push_back(CoroutineTemplate::LerpCoroutine(
            *host, 1.0f + static_cast<float>(i % 7), 0.0f, 10.0f,
            [v = &values[i]](float x) { *v = x; }, {}, settings));
    world.Frame(1.0 / 60);
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithConcurrentLerps)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same curve evaluations and writes in a plain loop, each value
// going there and back over its time again and again, as the routines do (so
// the curve is read inside its keys, not past its end).
void BM_BaselinePlainLoop(benchmark::State& state) {
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    std::vector<float> t(values.size(), 0.0f);
    Curve curve = CoroutineTemplate::EaseInOutCurve();
    for (auto _ : state) {
        for (size_t i = 0; i < values.size(); ++i) {
            const float time = 1.0f + static_cast<float>(i % 7);
            t[i] += 1.0f / 60;
            if (t[i] >= 2 * time) t[i] -= 2 * time;
            const float there = t[i] <= time ? t[i] : 2 * time - t[i];
            values[i] = 10.0f * curve.Evaluate(there / time);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselinePlainLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
