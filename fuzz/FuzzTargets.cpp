#include "FuzzTargets.h"

#include "GameTypes.h"
#include "kit/SaveLoadData.h"
#include "platform/EngineTypes.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Json.h"
#include "platform/data/ProjectFile.h"
#include "platform/data/SceneFile.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/vcam/NoiseProfile.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// A fresh world for every input, so that each run stands alone (no template
// cached from an earlier input), with every type registered and the game's own
// assets; the log stays quiet so the fuzzer's output stays readable.
std::unique_ptr<World> NewWorld() {
    [[maybe_unused]] static const bool registered = [] {
        Log::SetEcho(false);
        RegisterEngineTypes();
        RegisterGameTypes();
        return true;
    }();
    Log::ClearLines();
    return std::make_unique<World>(WorldOptions{});
}

std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken property is a fault the fuzzer must report.
void Check(bool property) {
    if (!property) std::abort();
}

} // namespace

void SceneFile(const uint8_t* data, size_t size) {
    std::unique_ptr<World> world = NewWorld();
    std::string text = Text(data, size), error;
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!ReadSceneJson(*world, text, "fuzz.json", roots, error)) Check(!error.empty());
    roots.clear();
    std::unique_ptr<SceneObject> root = ReadTemplateJson(*world, text, "fuzz.json", error);
    Check(root || !error.empty());
}

void ProjectFile(const uint8_t* data, size_t size) {
    std::unique_ptr<World> world = NewWorld();
    std::string error;
    JsonDocument doc;
    if (ReadProjectJson(*world, Text(data, size), "project.json", error, &doc))
        PhysicsWorld::Ensure(*world).LoadLayerCollisions(doc.root(), error);
    else
        Check(!error.empty());
}

void InputScript(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<::InputScript> script =
        ::InputScript::Parse(Text(data, size), "fuzz.txt", &error);
    if (!script) {
        Check(!error.empty());
        return;
    }
    InputState input;
    int64_t last = script->events().empty() ? 0 : script->events().back().frame;
    script->Feed(last, input);
    Check(script->finished());
}

void SaveDocument(const uint8_t* data, size_t size) {
    SaveLoadData first;
    std::string error;
    if (!first.ReadJson(Text(data, size), &error)) {
        Check(!error.empty());
        return;
    }
    // What was read writes a document that reads back to the same values.
    std::string written = first.ToJson();
    SaveLoadData second;
    Check(second.ReadJson(written, &error));
    Check(second.ToJson() == written);
}

void AnimatorController(const uint8_t* data, size_t size) {
    std::unique_ptr<World> world = NewWorld();
    LoadError error;
    auto controller = ParseAnimatorController(Text(data, size), "fuzz.controller.json",
                                              world->assetsDir(), error);
    Check(controller || !error.message.empty());
}

void NoiseProfile(const uint8_t* data, size_t size) {
    LoadError error;
    auto profile = ParseNoiseProfile(Text(data, size), "fuzz.noise.json", error);
    Check(profile || !error.message.empty());
}

} // namespace fuzz
