/*
 * Eases a value toward a target one time step at a time; the caller must pass the same
 * currentVelocity variable on each step.
 */
#include "platform/core/Mathf.h"

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    // Written as a negation so that a NaN deltaTime also returns here.
    if (!(deltaTime > 0.0f)) return current;
    // Keeps the division below away from zero.
    smoothTime = Max(0.0001f, smoothTime);
    // Spring of angular frequency omega, with exp(-omega*dt) replaced by a cheap Pade-like fit.
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    // Caps the distance the spring sees: maxSpeed 10 with smoothTime 0.5 allows at most 5.
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        // Leftover speed would carry the next step past the target.
        currentVelocity = 0.0f;
    }
    return output;
}
