/*
 * Produces a repeatable random sequence from a seed and maps it to floats, ints and points. The
 * Random functions forward to the current world's source, so their callers share one sequence and
 * an extra draw anywhere shifts the later results.
 */
#include "platform/core/Random.h"

#include "platform/core/World.h"

#include <cmath>

// PCG32 (permuted congruential generator): small, fast and well distributed.
void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL + seed;
    NextU32();
}

uint32_t RandomSource::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracted in 64 bits, since the distance between two ints can overflow an int.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the result unbiased for spans that do not divide 2^32.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // With a span of 6 the limit is 4294967292, so the top four values are drawn again.
    uint32_t r;
    do
        r = NextU32();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

Vector3 RandomSource::InsideUnitSphere() {
    for (;;) {
        // Points come from the surrounding cube until one lies in the sphere, so the number of
        // draws varies.
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float m = p.magnitude();
        // Points very near the centre are redrawn, because dividing by a tiny or zero length gives
        // no reliable direction.
        if (m > 1e-4f) return p / m;
    }
}

RandomSource& Random::Source() {
    return World::Current().random();
}
void Random::InitState(uint64_t seed) {
    Source().Seed(seed);
}
float Random::value() {
    return Source().Value();
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
int Random::Range(int min, int max) {
    return Source().Range(min, max);
}
Vector3 Random::insideUnitSphere() {
    return Source().InsideUnitSphere();
}
Vector3 Random::onUnitSphere() {
    return Source().OnUnitSphere();
}
