// The inputs the fuzzers feed, one function per reader of outside data. Each
// takes any bytes; a fault (crash, sanitizer report, broken round trip) is a
// bug. The libFuzzer programs in this folder call them, and the test suite
// replays the kept corpus (fuzz/corpus/<target>/) through them on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// Scene files and template files (the same text read both ways).
void SceneFile(const uint8_t* data, size_t size);
// assets/project.json, with its layer collision section.
void ProjectFile(const uint8_t* data, size_t size);
// Input scripts, fed into an input state.
void InputScript(const uint8_t* data, size_t size);
// The save document; what it reads must write back and read the same.
void SaveDocument(const uint8_t* data, size_t size);
// Animator controllers (clip files they name come from the game's assets).
void AnimatorController(const uint8_t* data, size_t size);
// Camera noise profiles.
void NoiseProfile(const uint8_t* data, size_t size);

using Target = void (*)(const uint8_t*, size_t);
struct NamedTarget {
    std::string_view name; // the folder of its corpus under fuzz/corpus/
    Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"scene", &SceneFile},   {"project", &ProjectFile},           {"input", &InputScript},
    {"save", &SaveDocument}, {"controller", &AnimatorController}, {"noise", &NoiseProfile},
};

} // namespace fuzz
