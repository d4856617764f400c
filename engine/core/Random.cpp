#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// PCG32 (O'Neill): small, fast and with the same output everywhere, unlike the
// standard library's distributions.
uint64_t g_state = 0x853c49e6748fea9bULL;
const uint64_t kInc = 0xda3e39cb94b95bdbULL;
} // namespace

void Random::InitState(uint64_t seed) {
    g_state = 0;
    Next();
    g_state += seed;
    Next();
}

uint32_t Random::Next() {
    uint64_t old = g_state;
    g_state = old * 6364136223846793005ULL + kInc;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do
        r = Next();
    while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

float Random::value() {
    return float(double(Next()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    float v = min + (max - min) * value();
    // Rounding may step past an end; clamp so both ends stay inclusive limits.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v < max ? max : (v > min ? min : v);
}

Vector2 Random::insideUnitCircle() {
    float angle = Range(0.f, 2 * 3.14159265f);
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

} // namespace engine
