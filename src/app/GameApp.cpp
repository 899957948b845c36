#include "app/GameApp.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ProjectFile.h"
#include "platform/render/Window.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// The colour the window is cleared to until the scene renderer draws over it.
constexpr float kClear[4] = {0.53f, 0.74f, 0.93f, 1.0f};

bool Prepare(World& world, const Options& options) {
    std::string error;
    if (!LoadProject(world, "project.json", error)) {
        std::fprintf(stderr, "volley: %s\n", error.c_str());
        return false;
    }
    for (const auto& [given, name] : {std::pair{!options.inputFile.empty(), "--input"},
                                      std::pair{!options.screenshotFile.empty(), "--screenshot"},
                                      std::pair{options.level > 0, "--level"}})
        if (given) Log::Warning(std::string(name) + " is not available yet; ignored");
    std::string scene = options.scene.empty() ? world.scenes().ScenePathAt(0) : options.scene;
    if (!world.scenes().LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "volley: the scene %s could not be loaded\n", scene.c_str());
        return false;
    }
    return true;
}

int RunHeadless(World& world, const Options& options) {
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame)
        world.Frame(options.dt);
    return 0;
}

int RunWindowed(World& world, const Options& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open({}, &error);
    if (!window) {
        std::fprintf(stderr, "volley: no window: %s (try --headless)\n", error.c_str());
        return 1;
    }
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames;) {
        if (!window->PumpEvents()) break;
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (window->minimized()) {
            // Game time stands still in the background.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        world.Frame(dt);
        window->Clear(kClear[0], kClear[1], kClear[2], kClear[3]);
        window->Present();
        ++frame;
        int fps = world.clock().targetFrameRate;
        if (fps > 0) {
            auto next = now + std::chrono::duration_cast<clock::duration>(
                                  std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

} // namespace

int RunGame(const Options& options) {
    WorldOptions wo;
    wo.seed = options.seed;
    World world(wo);
    if (!Prepare(world, options)) return 1;
    return options.headless ? RunHeadless(world, options) : RunWindowed(world, options);
}
