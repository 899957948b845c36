#include "app/Engine.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/physics/Physics.h"
#include "platform/render/ImGuiOverlay.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Haptics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LogWindow.h"
#include "platform/services/SocialClient.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/vcam/VirtualCamera.h"

bool InstallSystems(World& world, const Options& options, const JsonView& project,
                    std::string& error) {
    // The script's events must be in place before anything reads input.
    if (!options.inputFile.empty()) {
        std::optional<InputScript> script = InputScript::Load(options.inputFile, &error);
        if (!script) return false;
        world.AddSystem(std::make_unique<InputScriptPlayer>(std::move(*script)));
    }
    // Pointer events reach the UI in the same frame they happen.
    UiScreen& screen = UiEventSystem::Ensure(world).screen;
    screen.safeTop = options.safeTop;
    screen.safeBottom = options.safeBottom;

    // One copy of the game per data folder, and never a run whose progress
    // cannot be kept: both are refused before anything else is read.
    std::string folder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    std::unique_ptr<DataFolderLock> lock = DataFolderLock::Acquire(folder, &error);
    if (!lock) return false;
    world.AddSystem(std::move(lock));
    std::string storeError;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(folder, &storeError);
    if (!store) {
        error = "progress cannot be kept: " + storeError;
        return false;
    }
    if (!storeError.empty()) Log::Error(storeError); // a damaged file was moved aside
    world.AddSystem(std::move(store));
    world.AddSystem(std::make_unique<LogWindow>());
    world.AddSystem(std::make_unique<AnalyticsClient>());
    world.AddSystem(std::make_unique<SocialClient>());

    // A windowed run opens their devices after its first frame (DeferredDevices).
    world.AddSystem(Haptics::CreateRecording());
    world.AddSystem(Audio::CreateNull());

    PhysicsWorld& physics = PhysicsWorld::Ensure(world);
    std::string layerError;
    if (!physics.LoadLayerCollisions(project, layerError)) Log::Error(layerError);

    // Animators, then tweens, then particles: clip events and tween
    // completions of one frame come in that order.
    world.AddSystem(std::make_unique<AnimatorSystem>());
    TweenSystem::Ensure(world);
    world.AddSystem(std::make_unique<ParticleSystemSimulator>());
    return true;
}

void InstallRenderPasses(Renderer& renderer, World& world) {
    InstallUiPass(renderer, world);
    renderer.AddBillboards([](World& w, std::vector<Billboard>& out) {
        w.components().ForEach<ParticleSystem>([&](ParticleSystem& system) {
            for (const Particle& p : system.particles())
                out.push_back({system.WorldPosition(p), p.size, p.color});
        });
    });
}

void HandViewCamera(Renderer& renderer, World& world) {
    const ComponentRegistry& live = world.components();
    Camera* camera =
        live.FindFirst<Camera>([](const Camera& c) { return c.object().CompareTag("MainCamera"); });
    renderer.SetCamera(camera ? camera : live.First<Camera>());
}

void DrawLogWindow(ImGuiOverlay& overlay, LogWindow& log, int width, int height,
                   const std::function<void()>& save) {
    if (!log.visible) return;
    std::vector<OverlayLine> lines;
    lines.reserve(log.lines().size());
    for (const LogWindowLine& l : log.lines())
        lines.push_back({l.category, l.key, l.value, l.color});
    using Press = ImGuiOverlay::LogPress;
    const Press pressed =
        overlay.DrawLog(log.visible, lines, width, height, save ? "Save recording" : nullptr);
    if (pressed == Press::Clear) log.Clear();
    if (pressed == Press::Extra) save();
}
