// Scalar maths for game code: constants, clamping, interpolation, angles and thin
// wrappers over <cmath> in float.
#pragma once

#include "platform/core/PortableMath.h"
#include <cfloat>
#include <cmath>
#include <limits>

struct Mathf {
    // Pi in float.
    static constexpr float PI = 3.14159265358979323846f;
    // Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    // Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest normal positive float; used as the floor of Approximately's tolerance.
    // (A denormal would flush to zero on mobile CPUs that run with flush-to-zero.)
    static constexpr float Epsilon = FLT_MIN;
    // Positive infinity.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Negative infinity.
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // value limited to [min, max].
    static float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    // value limited to [min, max].
    static int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    // value limited to [0, 1].
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // a..b at t, with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // a..b at t, extrapolating outside [0, 1].
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Shortest signed difference target - current in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }
    // Lerp between angles in degrees along the shortest way round.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // current moved toward target by at most maxDelta (negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // MoveTowards for angles in degrees, going the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // True when a and b are equal up to float precision (relative 1e-6, or a tiny absolute).
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }
    // t wrapped into [0, length) (never negative).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // from..to with smooth (Hermite) easing at both ends; t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }
    // Critically damped spring from current toward target, reaching it in about
    // smoothTime; keeps its state in currentVelocity. deltaTime <= 0 leaves both as they are.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);

    // |f|.
    static float Abs(float f) { return std::fabs(f); }
    // |i|.
    static int Abs(int i) { return i < 0 ? -i : i; }
    // Smaller of a and b.
    static float Min(float a, float b) { return a < b ? a : b; }
    // Smaller of a and b.
    static int Min(int a, int b) { return a < b ? a : b; }
    // Larger of a and b.
    static float Max(float a, float b) { return a > b ? a : b; }
    // Larger of a and b.
    static int Max(int a, int b) { return a > b ? a : b; }
    // Largest whole number <= f.
    static float Floor(float f) { return std::floor(f); }
    // Smallest whole number >= f.
    static float Ceil(float f) { return std::ceil(f); }
    // Nearest whole number; halves go to the even one (2.5 -> 2, 3.5 -> 4).
    static float Round(float f) { return std::nearbyint(f); }
    // Floor as an int, saturated to the int range (NaN gives 0).
    static int FloorToInt(float f) { return ToInt(Floor(f)); }
    // Ceil as an int, saturated to the int range (NaN gives 0).
    static int CeilToInt(float f) { return ToInt(Ceil(f)); }
    // Round as an int, saturated to the int range (NaN gives 0).
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    // Square root.
    static float Sqrt(float f) { return std::sqrt(f); }
    // f raised to the power p.
    static float Pow(float f, float p) { return PortableMath::Pow(f, p); }
    // Sine of an angle in radians.
    static float Sin(float f) { return PortableMath::Sin(f); }
    // Cosine of an angle in radians.
    static float Cos(float f) { return PortableMath::Cos(f); }
    // Tangent of an angle in radians.
    static float Tan(float f) { return PortableMath::Tan(f); }
    // Angle in radians of the point (x, y), in [-PI, PI].
    static float Atan2(float y, float x) { return PortableMath::Atan2(y, x); }
    // Arc sine in radians.
    static float Asin(float f) { return PortableMath::Asin(f); }
    // Arc cosine in radians.
    static float Acos(float f) { return PortableMath::Acos(f); }
    // e raised to the power f.
    static float Exp(float f) { return PortableMath::Exp(f); }
    // Natural logarithm.
    static float Log(float f) { return PortableMath::Log(f); }
    // Logarithm in the given base.
    static float Log(float f, float base) { return PortableMath::Log(f) / PortableMath::Log(base); }

private:
    // A whole-valued float converted without overflowing int.
    static int ToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};
