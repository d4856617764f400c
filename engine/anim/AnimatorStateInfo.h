#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The state a layer is in, as GetCurrentAnimatorStateInfo reports it.
struct AnimatorStateInfo {
    std::string name; // empty when the animator has no controller
    float normalizedTime =
        0; // passes since the state began: 0.5 halfway through the first, 2.25 a quarter into the third
    float length = 0; // seconds of the state's clip at speed 1
    float speed = 1;  // the state's speed times its speed parameter (the animator's speed apart)
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

} // namespace engine
