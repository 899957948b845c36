// The simulation's maths functions against the system's: the same inputs
// through PortableMath and through <cmath>, float in and float out as the
// game calls them.
#include "platform/core/PortableMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Spreads 4096 inputs evenly from the lower bound up to, but not including, the upper one. For -10
// to 10 the step is 20/4096, about 0.0049: element 0 is -10, element 2048 is 0 and the last stays
// just below 10.
std::vector<float> Inputs(float from, float to) {
    std::vector<float> v(4096);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = from + (to - from) * float(i) / float(v.size());
    return v;
}

// The function is a template argument, so each instantiation is tied to one function.
// DoNotOptimize keeps a result nobody reads from being dropped along with its call.
template <float (*F)(float)> void Run(benchmark::State& state, float from, float to) {
    const std::vector<float> in = Inputs(from, to);
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(F(x));
    // One iteration is a pass over the whole input, so the time per iteration covers 4096 calls;
    // the item rate counts single calls.
    state.SetItemsProcessed(state.iterations() * int64_t(in.size()));
}

float PortableSin(float x) {
    return PortableMath::Sin(x);
}
// The float argument picks the float overload of std::sin, not the double one.
float SystemSin(float x) {
    return std::sin(x);
}
float PortableAtan(float x) {
    return PortableMath::Atan(x);
}
float SystemAtan(float x) {
    return std::atan(x);
}
float PortableExp(float x) {
    return PortableMath::Exp(x);
}
float SystemExp(float x) {
    return std::exp(x);
}
float PortableLog(float x) {
    return PortableMath::Log(x);
}
float SystemLog(float x) {
    return std::log(x);
}

void BM_PortableSin(benchmark::State& s) {
    Run<PortableSin>(s, -10, 10);
}
void BM_BaselineSystemSin(benchmark::State& s) {
    Run<SystemSin>(s, -10, 10);
}
void BM_PortableAtan(benchmark::State& s) {
    Run<PortableAtan>(s, -10, 10);
}
void BM_BaselineSystemAtan(benchmark::State& s) {
    Run<SystemAtan>(s, -10, 10);
}
void BM_PortableExp(benchmark::State& s) {
    Run<PortableExp>(s, -10, 10);
}
void BM_BaselineSystemExp(benchmark::State& s) {
    Run<SystemExp>(s, -10, 10);
}
// The range starts above zero because a logarithm needs a positive input.
void BM_PortableLog(benchmark::State& s) {
    Run<PortableLog>(s, 0.01f, 100);
}
void BM_BaselineSystemLog(benchmark::State& s) {
    Run<SystemLog>(s, 0.01f, 100);
}

BENCHMARK(BM_PortableSin);
BENCHMARK(BM_BaselineSystemSin);
BENCHMARK(BM_PortableAtan);
BENCHMARK(BM_BaselineSystemAtan);
BENCHMARK(BM_PortableExp);
BENCHMARK(BM_BaselineSystemExp);
BENCHMARK(BM_PortableLog);
BENCHMARK(BM_BaselineSystemLog);

} // namespace
