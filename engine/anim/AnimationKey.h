#pragma once
// One key of a clip track: {"time": 0.1, "value": [0, 0.2]} or {"time": 0.1, "sprite": "Knight/attack_1"}.
#include <memory>
#include <vector>

#include "engine/core/ReflectionFwd.h"
#include "engine/render/Sprite.h"

namespace engine {

struct AnimationKey {
    float time = 0;           // seconds from the clip's start
    std::vector<float> value; // 1 to 4 numbers, as the track's property needs
    std::shared_ptr<Sprite> sprite;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("time", &AnimationKey::time);
        t.Field("value", &AnimationKey::value);
        t.Field("sprite", &AnimationKey::sprite);
    }
};

} // namespace engine
