/*
 * Forwards to the TimeState of the current engine, except realtimeSinceStartup, which uses a
 * steady clock of its own.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& T() {
    return Engine::Current().time();
}
} // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    return float(T().time);
}
// Prefer this in long runs: around 100000 seconds, the float from time() moves in steps of about
// 0.008.
double Time::timeAsDouble() {
    return T().time;
}
float Time::unscaledTime() {
    return float(T().unscaledTime);
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float s) {
    T().timeScale = s < 0 ? 0 : s;
}
uint64_t Time::frameCount() {
    return T().frameCount;
}
float Time::realtimeSinceStartup() {
    // Set on the first call, which therefore returns about 0.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

} // namespace engine
