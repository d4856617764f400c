#pragma once
// Game time. The engine advances it once per frame; during fixed steps deltaTime() is the
// fixed step. Scaled time drives updates, delayed calls and routine waits.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0; // scaled seconds since start
    double unscaledTime = 0;
    float deltaTime = 0; // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.f / 3; // a long stall does not run dozens of fixed steps
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1; // -1: as fast as the platform allows
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    /// 0 pauses game time (updates still run; delayed calls and waits do not advance).
    static void SetTimeScale(float s);
    static uint64_t frameCount();
    static float realtimeSinceStartup();
};

} // namespace engine
