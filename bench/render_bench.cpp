// Frames per second of the renderer in a 720 x 1280 window (under Xvfb and
// Mesa in CI): many arrow- and figure-sized objects versus a handful.
#include "platform/EngineTypes.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>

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
    cam->AddBehaviour<Camera>();
    world.CreateObject("sun")->AddBehaviour<Light>();
    Populate(world, int(state.range(0)), int(state.range(1)));
    auto renderer = Renderer::Create(*window, {}, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer& r = world.AddSystem(std::move(renderer));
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

} // namespace
