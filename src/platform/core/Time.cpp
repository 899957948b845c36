/*
 * Answers questions about time from the clock of the current world, looked up on each call. While
 * World::Frame is inside a fixed step, the frame-based readings switch to the fixed-step values,
 * so the same behaviour code works in both kinds of update.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace {
Clock& C() {
    return World::Current().clock();
}
} // namespace

float Time::deltaTime() {
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time);
}
double Time::timeAsDouble() {
    return C().inFixedStep ? C().fixedTime : C().time;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
int64_t Time::frameCount() {
    return C().frameCount;
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, which stops scaled time. World::Frame reads the scale when the
    // next frame begins.
    C().timeScale = std::max(0.0f, scale);
}

int Application::targetFrameRate() {
    return C().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}
