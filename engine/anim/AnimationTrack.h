#pragma once
// One animated property of one object below the animator:
//   {"path": "Weapon", "property": "localPosition", "keys": [...]}
// path: child path from the animator's object ("" = the object itself).
// property: "sprite" (frames held until the next key; sprite renderer or image),
// "localPosition" / "localScale" ([x, y] keeps z, or [x, y, z]), "localRotation" ([degrees]),
// "color" ([r, g, b] or [r, g, b, a]; sprite renderer or interface graphic). Numeric tracks
// interpolate linearly between keys and hold the first and last values outside them.
#include <string>
#include <vector>

#include "engine/anim/AnimationKey.h"

namespace engine {

enum class AnimatedProperty { Sprite, LocalPosition, LocalScale, LocalRotation, Color };

struct AnimationTrack {
    std::string path;
    std::string property;
    std::vector<AnimationKey> keys;

    /// Follows `property` once the clip is prepared (AnimationClip::Prepare).
    AnimatedProperty kind = AnimatedProperty::Sprite;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("path", &AnimationTrack::path);
        t.Field("property", &AnimationTrack::property);
        t.Field("keys", &AnimationTrack::keys);
    }
};

} // namespace engine
