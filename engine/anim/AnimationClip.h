#pragma once
// An animation clip, loaded from "<path>.anim" (JSON, comments allowed):
//   {"length": 0.6, "loop": false,
//    "tracks": [{"property": "sprite", "keys": [{"time": 0, "sprite": "Knight/attack_0"}, ...]},
//               {"path": "Weapon", "property": "localRotation", "keys": [{"time": 0, "value": [0]}, ...]}],
//    "events": [{"time": 0.3, "function": "OnAttackEvent"}]}
// Without "length" the clip lasts until its last key or event. Errors name the file and the
// place ("tracks[1].keys[2].value: ...") and refuse the clip.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/core/Asset.h"

namespace engine {

class ResourceCache;
class Transform;

class AnimationClip : public Asset {
public:
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // in time order once loaded

    /// Seconds, never 0 for a loaded clip.
    float Length() const { return length; }
    /// Sets every animated property of the objects below `root` to its value at `time`.
    void Apply(Transform& root, float time) const;

    /// Reads and checks a clip file; nullptr and `error` (one line per problem) when refused.
    static std::shared_ptr<AnimationClip> Load(ResourceCache& cache, const std::filesystem::path& file,
                                               std::string& error);

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("length", &AnimationClip::length);
        t.Field("loop", &AnimationClip::loop);
        t.Field("tracks", &AnimationClip::tracks);
        t.Field("events", &AnimationClip::events);
    }

    /// Completes the derived values (track kinds, event order, length) and checks them;
    /// problems go to `errors`. Loading calls it; call it for a clip built in code.
    void Prepare(std::vector<std::string>& errors);
};

} // namespace engine
