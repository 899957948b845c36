// A headless run of the whole game in this process, put together as
// `volley --headless` does: the game's types, the project file, every system,
// a fresh data folder of its own, the main scene and a start level, and, when
// asked, the bot playing that one level. Several can be alive at once; each
// frame is stepped with its world made current, as the program's loop does.
#pragma once

#include "bot/RunSession.h"
#include "platform/core/World.h"

#include <cstdint>
#include <memory>
#include <string>

struct GameWorldSettings {
    int level = 1;
    bool autoplay = true; // false: nobody touches the screen
    uint64_t seed = 1;
};

class GameWorld {
public:
    explicit GameWorld(GameWorldSettings settings);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Empty once the run has started; else why it could not.
    const std::string& error() const { return error_; }
    World& world() { return *world_; }
    void Step(int frames = 1);
    // The bot has played its level.
    bool done() const { return session_.done(); }

private:
    std::string dataDir_;
    std::unique_ptr<World> world_;
    RunSession session_;
    std::string error_;
};
