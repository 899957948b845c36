// Game time. The world's clock advances once per frame; `Time` reads the clock
// of the current world the way behaviours expect.
#pragma once

#include <cstdint>

struct Clock {
    double time = 0;         // scaled seconds since start, at this frame
    double unscaledTime = 0; // real seconds since start, at this frame
    double fixedTime = 0;    // scaled seconds of fixed steps taken
    float deltaTime = 0;     // scaled seconds of this frame (the fixed step inside one)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f; // longer frames are shortened to this
    int64_t frameCount = 0;               // 1 during the first frame
    bool inFixedStep = false;
    int targetFrameRate = -1; // -1: as fast as the display allows
};

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};
