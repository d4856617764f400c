#pragma once
// The easing curves: a progress t in 0..1 mapped to an eased progress. Every curve maps
// 0 to 0 and 1 to 1; the back, elastic, spring and punch curves leave 0..1 on the way.
#include <array>

#include "engine/tween/EaseType.h"

namespace engine {

class Easing {
public:
    /// The eased progress of `t` (clamped to 0..1). Unknown values behave like `linear`.
    static float Evaluate(EaseType type, float t);
    /// Every member of EaseType, in value order.
    static const std::array<EaseType, 34>& All();
};

} // namespace engine
