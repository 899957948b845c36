// The headless test world: a World with no window, GL or audio, stepped with a
// fixed delta time, fed pointer and key events, and with the log captured.
// Every engine and game behaviour type is registered for its scene files.
#pragma once

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"

#include <string>
#include <string_view>

class TestWorld {
public:
    // `assetsDir` empty: the game's own assets folder.
    explicit TestWorld(uint64_t seed = 1, double dt = 1.0 / 60.0, std::string assetsDir = {});
    ~TestWorld();

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    double dt() const { return dt_; }

    // Loads a scene at once; fails the calling test (and returns nullptr) on error.
    Scene* LoadJson(const std::string& json, const std::string& name = "test.json");
    Scene* LoadFile(const std::string& assetPath);
    // The loader's error for a scene that must not load ("" if it loaded).
    std::string LoadError(const std::string& json, const std::string& name = "test.json");

    // Reads the game's assets/project.json into this world as a run does:
    // the scene list, the layer names and the physics' layer collisions.
    // Fails the calling test when it cannot.
    void UseProject();

    void Step(int frames = 1);
    // Steps until `seconds` of game time have passed (whole frames).
    void StepSeconds(double seconds);

    void PointerDown(Vector2 p, int id = 0) { Input::Of(*world_).PointerPress(id, p); }
    void PointerMove(Vector2 p, int id = 0) { Input::Of(*world_).PointerMove(id, p); }
    void PointerUp(Vector2 p, int id = 0) { Input::Of(*world_).PointerRelease(id, p); }
    void KeyDown(Key k) { Input::Of(*world_).KeyPress(k); }
    void KeyUp(Key k) { Input::Of(*world_).KeyRelease(k); }

    bool LogContains(std::string_view text) const { return Log::Contains(text); }
    bool LogContains(LogLevel level, std::string_view text) const {
        return Log::Contains(level, text);
    }

private:
    std::unique_ptr<World> world_;
    double dt_;
};
