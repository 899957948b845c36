#include "app/GameApp.h"

#include "GameTypes.h"
#include "LevelBounds.h"
#include "app/DeferredDevices.h"
#include "app/Engine.h"
#include "app/ReplayOptions.h"
#include "app/StopSignals.h"
#include "bot/ReplayFolder.h"
#include "bot/RunSession.h"
#include "flow/GameC.h"
#include "flow/StartingLevel.h"
#include "flow/TesterTools.h"
#include "levelgen/GeneratedLevels.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/ProjectFile.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/ImGuiOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LogWindow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiSprites.h"
#include "tools/LevelReload.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#include "app/web/PageSafeArea.h"
#include "app/web/RecordingDownload.h"
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

namespace {

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "volley: %s\n", EscapeControl(message).c_str());
    return status;
}

// The scene manager has logged the one line that says why the scene failed; a
// --scene that cannot be opened is a bad argument, a main scene a broken install.
int FirstSceneFailed(const Options& options) {
    return options.scene.empty() ? 1 : 2;
}

bool LoadFirstScene(World& world, const Options& options,
                    const std::optional<RecordingHeader>& replay, RunSession& session) {
    // The testers' tools are decided before the main scene's behaviours start.
    TesterTools::SetRequested(options.qa);
    if (replay) TesterTools::Force(replay->testerTools);
    std::string scene = options.scene.empty() ? world.scenes().ScenePathAt(0) : options.scene;
    std::string error;
    if (!world.scenes().LoadSceneNow(scene, &error)) return false;
    // The save system has read the stored level by now; the first level start comes later.
    if (options.level > 0) SetStartLevel(options.level);
    session.Started(world);
    return true;
}

// The fonts come from the system's font packages; the project file may name
// others: "fonts": {"text": PATH, "icons": PATH}.
struct Fonts {
    std::string text = RendererOptions().fontPath;
    std::string icons = UiSprites::kDefaultIconFont;
};

Fonts ReadFonts(const JsonView& project) {
    Fonts fonts;
    JsonView f = project.Find("fonts");
    if (f.none()) return fonts;
    auto read = [&](const char* key, std::string& out) {
        JsonView path = f.Find(key);
        if (path.none()) return;
        if (path.isString())
            out = path.String();
        else
            Log::Error(std::string("project.json: /fonts/") + key + ": expected a font file path");
    };
    read("text", fonts.text);
    read("icons", fonts.icons);
    return fonts;
}

void FlushStore(World& world) {
    if (KeyValueStore* store = world.GetSystem<KeyValueStore>()) store->Flush();
}

// A run whose last save could not be written says so and fails.
int CheckSaved(World& world, int status) {
    const KeyValueStore* store = world.GetSystem<KeyValueStore>();
    if (!store || !store->failing()) return status;
    return Fail("the last progress of this run could not be saved to " + store->path(),
                status ? status : 1);
}

// Puts the scenes of `list` ("A,B,...") after the main scene as the levels,
// each checked to be a file in the assets folder.
bool UseLevelScenes(World& world, const std::string& list, std::string& error) {
    std::vector<std::string> scenes = {world.scenes().ScenePathAt(0)};
    for (const std::string& path : SplitPathList(list)) {
        std::string full, why;
        if (ResolveAssetPath(world.assetsDir(), path, full, why) &&
            !std::filesystem::is_regular_file(full))
            why = "no such file in the assets folder";
        if (!why.empty()) {
            error = "--level-scenes: " + Quoted(path) + ": " + why;
            return false;
        }
        scenes.push_back(path);
    }
    world.scenes().SetSceneList(std::move(scenes));
    return true;
}

// Everything a run needs before its first scene: the game's types, the
// project file, the systems and the saved data. Returns 0, or the exit status
// of a run that cannot start (the reason is printed).
int PrepareWorld(World& world, const Options& options, RunSession& session, JsonDocument& project) {
    RegisterEngineTypes();
    RegisterGameTypes();
    session.InstallFirst(world, options.headless);
    std::string error;
    if (!LoadGameProject(world, error, &project)) return Fail(error, 1);
    if (!options.levelScenes.empty() && !UseLevelScenes(world, options.levelScenes, error))
        return Fail(error, 2);
    if (!InstallSystems(world, options, project.root(), error)) return Fail(error, 2);
    // Whatever a scene file holds, the game plays it within the level bounds.
    world.scenes().sceneLoaded.Add([](Scene* scene) {
        if (scene) LevelBounds::Clamp(*scene);
    });
#ifdef VOLLEY_DEV_BUILD
    // Level designers see their saved edits at once; bot runs and recordings
    // keep the files they started with, so that they repeat.
    if (!options.autoplay && options.recordFile.empty() && options.replayFile.empty())
        world.AddSystem(std::make_unique<LevelReloader>());
#endif
    if (!session.PrepareStore(world, error)) return Fail(error, 1);
    return 0;
}

// Why the level asked for last did not load; "" when it loaded or none was asked for.
std::string LevelLoadError() {
    const GameC* game = GameC::Instance();
    return game ? game->levelLoadError() : std::string();
}

int RunHeadless(World& world, const Options& options, RunSession& session) {
    if (!options.screenshotFile.empty())
        Log::Warning("--screenshot needs a window; ignored with --headless");
    CatchStopSignals();
    for (int frame = 0;
         (options.frames < 0 || frame < options.frames) && !session.done() && !StopSignal();
         ++frame) {
        world.Frame(session.NextStep(world, options.dt));
        // Only an input script can take the failed level's card's way on.
        if (options.inputFile.empty() && !LevelLoadError().empty()) break;
    }
    if (!LevelLoadError().empty()) return Fail("the level did not load: " + LevelLoadError(), 1);
    return 0;
}

int RunWindowed(World& world, const Options& options, Window& window, Renderer& renderer,
                RunSession& session) {
    // Laid out anew on the drawable as each frame is drawn.
    const UiScreen& screen = UiEventSystem::Ensure(world).screen;
    SdlInput sdlInput({window.width(), window.height(), window.width(), window.height()});
    std::string error;
    // The log window is drawn over the game with Dear ImGui; the game runs on without it.
    std::unique_ptr<ImGuiOverlay> overlay = ImGuiOverlay::Create(window, &error);
    LogWindow* logWindow = world.GetSystem<LogWindow>();
    if (!overlay)
        Log::Error("no log window: " + error);
    else if (logWindow)
        renderer.SetOverlay([&](int w, int h) {
#ifdef __EMSCRIPTEN__
            if (!session.replaying()) {
                DrawLogWindow(*overlay, *logWindow, w, h, SaveRecordingDownload);
                return;
            }
#endif
            DrawLogWindow(*overlay, *logWindow, w, h);
        });
#ifdef __EMSCRIPTEN__
    OfferRecordingDownload([&](const std::string& path, std::string& why) {
        return session.WriteRecording(world, path, why);
    });
#endif
    window.SetEventListener([&](const void* event) {
        if (overlay && overlay->HandleEvent(event)) return; // the pointer is on the log window
        // A replay's input is the recording's. The pointer of the desktop still
        // passes over its window (the one it opens under, at whatever frame the
        // window system gets round to it) and would move a recorded drag.
        if (session.replaying()) return;
        const InputSnapshot before = session.BeforeWindowEvent(world);
        sdlInput.Handle(event, Input::Of(world));
        session.AfterWindowEvent(world, before);
    });
    DeferredDevices devices(world);
#ifdef __EMSCRIPTEN__
    // The browser calls every frame and this call never returns; a hidden page
    // gets no frames, and the page itself copies saved data to its storage.
    RunBrowserLoop([&](double dt) {
        window.PumpEvents();
        ApplyPageSafeArea(UiEventSystem::Ensure(world).screen);
        session.NoteScreen(world, screen);
        world.Frame(session.NextStep(world, options.dtGiven ? options.dt : dt));
        window.Present();
        devices.AfterFrame();
    });
#endif
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool wasBackground = false;
    for (int frame = 0; (options.frames < 0 || frame < options.frames) && !session.done();) {
        // Once a frame is on screen; a run that ends after it never needs them.
        if (frame > 0) devices.AfterFrame();
        if (!window.PumpEvents()) break;
        auto now = clock::now();
        // The time the last frame took, or --dt when given; a replay steps the
        // recorded times whatever the display's pace.
        const double took = std::chrono::duration<double>(now - last).count();
        last = now;
        if (window.minimized()) {
            // In the background game time stands still and saved data goes to disk.
            if (!wasBackground) FlushStore(world);
            wasBackground = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        wasBackground = false;
        session.NoteScreen(world, screen);
        world.Frame(session.NextStep(world, options.dtGiven ? options.dt : took));
        window.Present();
        ++frame;
        if (int fps = world.clock().targetFrameRate; fps > 0 && !options.uncapped)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(
                                                    std::chrono::duration<double>(1.0 / fps)));
    }
    renderer.SetOverlay({});
    window.SetEventListener({});
    if (!options.screenshotFile.empty() && !renderer.Screenshot(options.screenshotFile, &error))
        return Fail(error, 1);
    return 0;
}

} // namespace

int RunGame(const Options& given) {
    Options options = given;
    std::optional<RecordingHeader> replay;
    // Declared before the world: removed once the world has closed its store.
    std::optional<ReplayFolder> replayFolder;
    if (!options.replayFile.empty()) {
        std::string replayError;
        replay = ReadRecordingHeader(options.replayFile, replayError);
        if (!replay) return Fail(replayError, 2);
        const std::string overridden = ApplyRecording(options, *replay);
        if (!overridden.empty()) std::fprintf(stderr, "volley: %s\n", overridden.c_str());
        if (options.dataDir.empty()) {
            replayFolder.emplace();
            options.dataDir = replayFolder->path();
            if (options.dataDir.empty()) return Fail("no folder for the replay's saved data", 1);
        }
    }
    if (options.autoplay) {
        if (options.firstLevel > 0) options.level = options.firstLevel;
        // After a loss the bot goes on through the testers' level console.
        options.qa = true;
    }
    SessionSettings settings;
    settings.autoplay = options.autoplay;
    settings.firstLevel = options.firstLevel;
    settings.lastLevel = options.lastLevel;
    settings.reportFile = options.reportFile;
    settings.recordFile = options.recordFile;
    settings.stateHashEvery = options.stateHashEvery;
    settings.seed = options.seed;
    if (options.autoplay && options.skill != "expert") {
        Skill skill;
        std::string error;
        const std::string assets =
            options.assetsDir.empty() ? VOLLEY_ASSETS_DIR : options.assetsDir;
        if (!LoadSkill(assets, options.skill, skill, error)) return Fail(error, 2);
        settings.skill = skill;
    }
    settings.safeTop = int(options.safeTop);
    settings.safeBottom = int(options.safeBottom);
    settings.levelScenes = options.levelScenes;
    settings.replay = replay;
#ifdef __EMSCRIPTEN__
    // A player's play in the page can be saved from the log window at any time.
    settings.keepRecording = !options.headless && !replay;
#endif
    RunSession session(settings);
    WorldOptions wo;
    wo.seed = options.seed;
    if (!options.assetsDir.empty()) wo.assetsDir = options.assetsDir;
    World world(wo);
    JsonDocument project;

    int status = 0;
    if (options.headless) {
        if ((status = PrepareWorld(world, options, session, project))) return status;
        if (!LoadFirstScene(world, options, replay, session)) return FirstSceneFailed(options);
        status = session.Finish(world, RunHeadless(world, options, session));
        if (StopSignal()) status = 128 + StopSignal();
    } else {
        // Opening the window takes most of the start (the GL driver loads and
        // starts its rasteriser); the world gets ready meanwhile on a second
        // thread, which touches neither SDL nor GL. A page has no threads.
        Fonts fonts;
        auto prepare = [&] {
            const CurrentWorldScope current(world); // the current world is per thread
            if (int failed = PrepareWorld(world, options, session, project)) return failed;
            fonts = ReadFonts(project.root());
            UiSprites::SetIconFont(fonts.icons);
            UiSprites::Prepare();
            Text::PrepareFont();
            return LoadFirstScene(world, options, replay, session) ? 0 : FirstSceneFailed(options);
        };
#ifdef __EMSCRIPTEN__
        std::future<int> ready = std::async(std::launch::deferred, prepare);
        ready.wait();
#else
        std::future<int> ready = std::async(std::launch::async, prepare);
#endif
        WindowSettings ws;
        ws.width = options.windowWidth;
        ws.height = options.windowHeight;
        ws.vsync = !options.uncapped;
        std::string error;
        std::unique_ptr<Window> window = Window::Open(ws, &error);
        if ((status = ready.get())) return status;
        if (!window) return Fail("no window: " + error + " (try --headless)", 1);
        // The first frame is laid out on the window as every later one is.
        UiScreen& screen = UiEventSystem::Ensure(world).screen;
        screen.width = window->width();
        screen.height = window->height();
        session.SetScreen(screen.width, screen.height);
        RendererOptions ro;
        ro.fontPath = fonts.text;
        ro.keepFrame = !options.screenshotFile.empty(); // else drawn straight to the window
        std::unique_ptr<Renderer> r = Renderer::Create(*window, ro, &error);
        if (!r) return Fail("no renderer: " + error, 1);
        Renderer& renderer = world.AddSystem(std::move(r));
        InstallRenderPasses(renderer, world);
        HandViewCamera(renderer, world); // the first scene is loaded by now
        status = session.Finish(world, RunWindowed(world, options, *window, renderer, session));
        // The renderer's GL objects go before the window's context does.
        world.scenes().UnloadAllNow();
    }
    FlushStore(world);
    return CheckSaved(world, status);
}
