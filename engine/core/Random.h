#pragma once
// Seedable random numbers; the same seed gives the same sequence on every machine.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    /// An integer in [min, max): the maximum is excluded; min when max <= min.
    static int Range(int min, int max);
    /// A float in [min, max]: both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float value();
    static Vector2 insideUnitCircle();

private:
    static uint32_t Next();
};

} // namespace engine
