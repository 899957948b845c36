// Shared helpers of the animation tests: a world with the animator system and
// a scratch assets folder, and controllers parsed from inline JSON.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

inline std::string ScratchAssets() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("volley_anim_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "animations");
    return dir.string();
}

inline void WriteAsset(const std::string& assets, const std::string& path,
                       const std::string& text) {
    std::ofstream(assets + "/" + path) << text;
}

inline std::shared_ptr<const AnimatorController> ParseOrFail(const std::string& json) {
    LoadError error;
    auto c = ParseAnimatorController(json, "inline.controller.json", ScratchAssets(), error);
    EXPECT_TRUE(c) << error.ToString();
    return c;
}

// A TestWorld with AnimatorSystem added.
class AnimWorld : public TestWorld {
public:
    explicit AnimWorld(uint64_t seed = 1, double dt = 0.125)
        : TestWorld(seed, dt, ScratchAssets()) {
        world().AddSystem(std::make_unique<AnimatorSystem>());
    }
};
