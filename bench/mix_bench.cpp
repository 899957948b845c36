// The sound of the worst volley: the frames of one volley (see VolleyScene.h)
// and a second after it, each followed by mixing that frame's 800 samples
// (48 kHz) through the game's own mixer, as the device would pull them, with
// the music on as a player first hears it. Times the mixing and reports the
// mix's peak, its samples at full scale, its RMS level and the most voices
// started in one frame as counters. With VOLLEY_MIX_FILE set, the mix of the last volley
// is written there as raw mono 32-bit floats, for scripts/mix-stats.
#include "VolleyScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace bench;

constexpr int kRate = 48000, kSamplesPerFrame = kRate / 60, kTailFrames = 60;

void BM_WorstVolleyMix(benchmark::State& state) {
    std::vector<float> mix;
    double mixSeconds = 0, mostStarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Volley v;
        std::string error;
        if (!v.Load(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Audio* audio = v.world->GetSystem<Audio>();
        audio->SetMusicOn(true);
        audio->MixInto(nullptr, 0); // makes the loop, outside the timing

        // What the bow's draw started while loading is part of the volley's sound.
        mix.assign(size_t(kVolleyFrames + kTailFrames) * kSamplesPerFrame, 0);
        for (int frame = 0; frame < kVolleyFrames + kTailFrames; ++frame) {
            const uint64_t started = audio->voicesStarted();
            if (frame < kVolleyFrames) v.world->Frame(1.0 / 60);
            mostStarts = std::max(mostStarts, double(audio->voicesStarted() - started));
            float* out = mix.data() + size_t(frame) * kSamplesPerFrame;
            const auto start = std::chrono::steady_clock::now();
            state.ResumeTiming();
            audio->MixInto(out, kSamplesPerFrame);
            state.PauseTiming();
            mixSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.ResumeTiming();
    }
    double peak = 0, sum = 0;
    int full = 0;
    for (float s : mix) {
        peak = std::max(peak, double(std::abs(s)));
        full += std::abs(s) >= 1.0f;
        sum += double(s) * s;
    }
    state.counters["peak"] = peak;
    state.counters["fullScale"] = full;
    state.counters["rmsDb"] = 10 * std::log10(std::max(sum / double(mix.size()), 1e-12));
    state.counters["mostStartsInAFrame"] = mostStarts;
    state.counters["mixUsPerFrame"] =
        1e6 * mixSeconds / double(state.iterations() * (kVolleyFrames + kTailFrames));
    if (const char* path = std::getenv("VOLLEY_MIX_FILE"))
        if (std::FILE* f = std::fopen(path, "wb")) {
            std::fwrite(mix.data(), sizeof(float), mix.size(), f);
            std::fclose(f);
        }
}
BENCHMARK(BM_WorstVolleyMix)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
