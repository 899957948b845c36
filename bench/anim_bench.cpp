// Cost of one frame of 200 animators, each playing a looping clip that moves,
// turns and scales four descendants, with one clip event per loop.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// Times World::Frame while an AnimatorSystem drives many figures that share one parsed controller.
// ControllerJson writes that controller as text, and the benchmark parses it once and builds the
// figures before timing starts. The timed loop then flips the Run parameter on some figures and
// advances the world. Each figure also carries a receiver for the clip's event, so event dispatch
// is part of the measured cost.
class Listener : public Behaviour, public AnimationEventReceiver {
public:
    int heard = 0;
    void AlertObservers(const std::string&) override { ++heard; }
};

std::string ControllerJson() {
    // Both clips use these twelve curves: position, rotation and scale for each of Part0 to Part3.
    // The comma goes before every part but the first, because JSON allows no trailing one.
    std::string curves;
    for (int i = 0; i < 4; ++i) {
        std::string path = "\"Part" + std::to_string(i) + "\"";
        if (!curves.empty()) curves += ",";
        curves +=
            "{\"path\": " + path +
            ", \"property\": \"position\", \"keys\": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]},"
            "{\"path\": " +
            path +
            ", \"property\": \"rotation\", \"interpolation\": \"smooth\", \"keys\": [[0, 0, 0, 0], "
            "[1, 0, 90, 0]]},"
            "{\"path\": " +
            path + ", \"property\": \"scale\", \"keys\": [[0, 1, 1, 1], [1, 2, 2, 2]]}";
    }
    return R"({"parameters": [{"name": "Run", "type": "bool"}],
      "clips": {"Idle": {"length": 1, "loop": true, "curves": [)" +
           curves +
           R"(], "events": [{"time": 0.5, "function": "AlertObservers", "message": "Step"}]},
                "Run": {"length": 0.5, "loop": true, "curves": [)" +
           curves + R"(]}},
      "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "duration": 0.2, "conditions": [{"parameter": "Run", "mode": "true"}]}]},
        {"name": "Run", "clip": "Run", "transitions": [{"to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Run", "mode": "false"}]}]}]})";
}

void BM_200AnimatorsFourPartsEach(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    world.AddSystem(std::make_unique<AnimatorSystem>());
    LoadError error;
    auto controller = ParseAnimatorController(ControllerJson(), "bench", world.assetsDir(), error);
    if (!controller) {
        state.SkipWithError(error.ToString().c_str());
        return;
    }
    std::vector<Animator*> animators;
    for (int i = 0; i < 200; ++i) {
        // The children's names must match the curve paths in ControllerJson.
        SceneObject* root = world.CreateObject("Figure");
        for (int p = 0; p < 4; ++p)
            world.CreateObject("Part" + std::to_string(p))->SetParent(root, false);
        root->AddBehaviour<Listener>();
        Animator* a = root->AddBehaviour<Animator>();
        a->SetController(controller);
        // Speeds run from 0.5 to 1.495, so the figures drift out of phase instead of looping in
        // step.
        a->speed = 0.5f + 0.005f * i;
        animators.push_back(a);
    }
    // Picks who toggles: frame 0 flips figures 0, 4, 8 and so on, frame 60 flips 1, 5, 9, so each
    // figure flips once every 240 frames.
    int64_t frame = 0;
    for (auto _ : state) {
        // Every second a quarter of the figures start or stop running, so cross-fades run too.
        if (frame % 60 == 0)
            for (size_t i = (frame / 60) % 4; i < animators.size(); i += 4)
                animators[i]->SetBool("Run", !animators[i]->GetBool("Run"));
        world.Frame(1.0 / 60.0);
        ++frame;
    }
    state.counters["animators"] = 200;
}
BENCHMARK(BM_200AnimatorsFourPartsEach)->Unit(benchmark::kMicrosecond);

} // namespace
