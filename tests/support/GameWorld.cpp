/*
 * Builds and steps a complete headless game for tests. The constructor runs in stages, each
 * needing the ones before, and stops at the first failed setup stage with the reason in error_, so
 * callers check error() before they step.
 */
#include "support/GameWorld.h"

#include "GameTypes.h"
#include "app/CommandLine.h"
#include "app/Engine.h"
#include "flow/StartingLevel.h"
#include "flow/TesterTools.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/data/ProjectFile.h"

#include <stdlib.h>

#include <filesystem>

namespace {

constexpr double kFrame = 1.0 / 60;

SessionSettings Session(const GameWorldSettings& s) {
    SessionSettings session;
    session.autoplay = s.autoplay;
    // With level 7 both ends are 7, so the session spans that level alone.
    session.firstLevel = session.lastLevel = s.level;
    session.seed = s.seed;
    return session;
}

} // namespace

GameWorld::GameWorld(GameWorldSettings settings) : session_(Session(settings)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "volley-game-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place. On failure world_ stays null, and
    // world() must not be used.
    if (!mkdtemp(pattern.data())) {
        error_ = "no data folder";
        return;
    }
    dataDir_ = pattern;
    RegisterEngineTypes();
    RegisterGameTypes();
    Log::SetEcho(false);
    WorldOptions wo;
    wo.seed = settings.seed;
    world_ = std::make_unique<World>(wo);
    Options options;
    options.headless = true;
    options.dataDir = dataDir_;
    options.seed = settings.seed;
    options.dt = kFrame;
    session_.InstallFirst(*world_, true);
    JsonDocument project;
    if (!LoadProject(*world_, "project.json", error_, &project) ||
        !InstallSystems(*world_, options, project.root(), error_))
        return;
    // The bot's runs offer the testers' console, which it uses after a loss.
    TesterTools::SetRequested(true);
    if (!world_->scenes().LoadSceneNow(world_->scenes().ScenePathAt(0), &error_)) return;
    // SetStartLevel takes no world, so this one is made current until the constructor ends.
    const CurrentWorldScope current(*world_);
    if (!SetStartLevel(settings.level)) error_ = "the start level was refused";
    session_.Started(*world_);
}

GameWorld::~GameWorld() {
    // The world goes first, while its data folder still exists.
    world_.reset();
    Log::SetEcho(true);
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void GameWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_->Frame(session_.NextStep(*world_, kFrame));
}
