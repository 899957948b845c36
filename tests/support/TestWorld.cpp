/*
 * Builds a world on the registered engine and game types, loads scenes into it and advances it in
 * frames of one fixed length. The log is shared by the whole process: construction silences its
 * echo and empties its lines, and destruction turns the echo back on. The loaders turn a null
 * scene into a test failure, except the one that hands the error text back.
 */
#include "support/TestWorld.h"

#include "GameTypes.h"
#include "platform/EngineTypes.h"
#include "platform/core/TextFile.h"
#include "platform/data/ProjectFile.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

TestWorld::TestWorld(uint64_t seed, double dt, std::string assetsDir) : dt_(dt) {
    RegisterEngineTypes();
    RegisterGameTypes();
    Log::SetEcho(false);
    Log::ClearLines();
    WorldOptions options;
    options.seed = seed;
    if (!assetsDir.empty()) options.assetsDir = std::move(assetsDir);
    world_ = std::make_unique<World>(options);
}

TestWorld::~TestWorld() {
    // The world goes first, while the echo is still off, so nothing its teardown logs is printed.
    world_.reset();
    Log::SetEcho(true);
}

Scene* TestWorld::LoadJson(const std::string& json, const std::string& name) {
    std::string error;
    Scene* s = world_->scenes().LoadSceneFromJson(json, name, &error);
    EXPECT_NE(s, nullptr) << error;
    return s;
}

Scene* TestWorld::LoadFile(const std::string& assetPath) {
    std::string error;
    Scene* s = world_->scenes().LoadSceneNow(assetPath, &error);
    EXPECT_NE(s, nullptr) << error;
    return s;
}

std::string TestWorld::LoadError(const std::string& json, const std::string& name) {
    std::string error;
    Scene* s = world_->scenes().LoadSceneFromJson(json, name, &error);
    return s ? std::string() : error;
}

void TestWorld::UseProject() {
    const CurrentWorldScope current(*world_); // layer names resolve in this world
    std::string error;
    JsonDocument project;
    std::string text;
    ASSERT_TRUE(ReadTextFile(std::string(VOLLEY_ASSETS_DIR) + "/project.json", text, error))
        << "project.json: " << error;
    ASSERT_TRUE(ReadProjectJson(*world_, text, "project.json", error, &project)) << error;
    // Reads the document that ReadProjectJson filled in, so it has to come after it.
    EXPECT_TRUE(PhysicsWorld::Ensure(*world_).LoadLayerCollisions(project.root(), error)) << error;
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_->Frame(dt_);
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.5 s is 30 frames, but 0.005 s is 0.3 of a frame
    // and steps none.
    Step(static_cast<int>(std::lround(seconds / dt_)));
}
