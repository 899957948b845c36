// The one seeded random source of the game. Same seed, same sequence, on every
// platform: the generator and the mapping to ranges are written here, not taken
// from the standard library's unspecified distributions.
#pragma once

#include "platform/core/Vector3.h"

#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included (arguments may come in either order).
    float Range(float min, float max);
    // An int in [min, max): the top is excluded; min when max <= min.
    int Range(int min, int max);
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// Game-facing access to the current world's random source.
struct Random {
    static void InitState(uint64_t seed);
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static RandomSource& Source();
};
