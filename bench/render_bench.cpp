// Frames per second of the renderer in a 720 x 1280 window (under Xvfb and
// Mesa in CI), uncapped (no vsync, no frame-rate sleep): many arrow- and
// figure-sized objects versus a handful, and whole frames of shipped levels
// and of the worst volley.
#include "VolleyScene.h"
#include "app/Engine.h"
#include "flow/StartingLevel.h"
#include "platform/EngineTypes.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <unistd.h>

namespace {

void Populate(World& world, int arrows, int figures) {
    for (int i = 0; i < arrows; ++i) {
        SceneObject* o = world.CreateObject("arrow");
        o->SetPosition({float(i % 25) * 0.4f - 5, float(i / 25) * 0.3f, 12});
        o->SetLocalScale({0.05f, 0.05f, 0.8f});
        o->AddBehaviour<MeshRenderer>()->mesh = MeshKind::Cube;
    }
    for (int i = 0; i < figures; ++i) {
        SceneObject* o = world.CreateObject("figure");
        o->SetPosition({float(i % 20) * 0.6f - 6, 0, 18 + float(i / 20) * 1.2f});
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->mesh = MeshKind::Capsule;
        r->SetColor({0.9f, 0.3f, 0.2f, 1});
        o->AddBehaviour<BlobShadow>();
    }
}

void Frames(benchmark::State& state) {
    std::string error;
    auto window = Window::Open({"render bench", 720, 1280, false}, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    RegisterEngineTypes();
    World world;
    SceneObject* cam = world.CreateObject("camera");
    cam->tag = "MainCamera";
    cam->SetPosition({0, 4, -2});
    cam->SetEulerAngles({15, 0, 0});
    Camera* camera = cam->AddBehaviour<Camera>();
    world.CreateObject("sun")->AddBehaviour<Light>();
    Populate(world, int(state.range(0)), int(state.range(1)));
    auto renderer = Renderer::Create(*window, {}, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer& r = world.AddSystem(std::move(renderer));
    r.SetCamera(camera);
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        window->Present();
        window->PumpEvents();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["instances"] = r.stats().instances;
}

BENCHMARK(Frames)->Args({500, 200})->Args({5, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

// The main scene with shipped level `level` loaded under it, as a run of the
// game starting there has them, with a fresh save in a folder of its own.
bool LoadShippedLevel(bench::Volley& v, int level, std::string& error) {
    RegisterEngineTypes();
    RegisterGameTypes();
    Log::SetEcho(false);
    v.owned = std::make_unique<World>(WorldOptions{});
    v.world = v.owned.get();
    JsonDocument project;
    if (!LoadProject(*v.world, "project.json", error, &project)) return false;
    Options options;
    options.headless = true; // no sound card or rumble: only the window is real here
    options.dataDir = "/tmp/volley_render_bench_" + std::to_string(getpid());
    if (!InstallSystems(*v.world, options, project.root(), error)) return false;
    if (!v.world->scenes().LoadSceneNow("scenes/main.json", &error)) return false;
    if (!SetStartLevel(level)) {
        error = "level " + std::to_string(level) + " cannot be started";
        return false;
    }
    for (int i = 0; i < 30; ++i)
        v.world->Frame(1.0 / 60);
    return true;
}

// Whole windowed frames (game, physics, UI and drawing) of level range(0),
// or of the worst volley for 0; the game runs headless-fast, the window draws.
// The CPU time is the whole process's, the rasteriser's threads included: the
// work a frame costs, which a machine busy with other jobs leaves steadier
// than the wall time.
void LevelFrames(benchmark::State& state) {
    std::string error;
    auto window = Window::Open({"level bench", 720, 1280, false}, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    const int level = int(state.range(0));
    bench::Volley v;
    const bool loaded = level == 0 ? v.Load(error) : LoadShippedLevel(v, level, error);
    if (!loaded) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A level alone has no camera (the main scene's follows the player): the
    // worst volley is seen from behind and above the bow.
    if (level == 0 && bench::FindAll<Camera>(*v.world).empty()) {
        SceneObject* cam = v.world->CreateObject("camera");
        cam->tag = "MainCamera";
        cam->SetPosition({0, 8, -6});
        cam->SetEulerAngles({20, 0, 0});
        cam->AddBehaviour<Camera>();
    }
    // VOLLEY_BENCH_SHOT=FILE keeps the frames offscreen and writes the 20th
    // (the worst volley at its first gates) as a PNG.
    const char* shot = std::getenv("VOLLEY_BENCH_SHOT");
    RendererOptions options;
    options.keepFrame = shot != nullptr;
    auto renderer = Renderer::Create(*window, options, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer& r = v.world->AddSystem(std::move(renderer));
    InstallRenderPasses(r, *v.world);
    HandViewCamera(r, *v.world);
    int n = 0, drawn = 0;
    for (auto _ : state) {
        v.world->Frame(1.0 / 60);
        window->Present();
        window->PumpEvents();
        if (shot && ++drawn == 20 && !r.Screenshot(shot, &error))
            state.SkipWithError(error.c_str());
        if (level == 0 && ++n == bench::kFramesPerVolley) {
            v.Reset();
            n = 0;
        }
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["triangles"] = r.stats().triangles;
    state.counters["instances"] = r.stats().instances;
}
// The worst volley runs whole volleys, so that every build draws the same frames.
BENCHMARK(LevelFrames)
    ->Arg(0)
    ->Iterations(2 * bench::kFramesPerVolley)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(LevelFrames)
    ->DenseRange(1, 12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(1.0);

} // namespace
