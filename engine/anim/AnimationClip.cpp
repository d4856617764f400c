/*
 * Loads animation clips and poses objects from them. Load fills a clip through AnimDataReader,
 * then Prepare checks it and derives what the file leaves out; one error from either step refuses
 * the whole clip. Apply later samples every track at a given time and writes the results to the
 * objects below a root. It relies on Prepare having set each track's kind and made its keys
 * ordered and equal in size. Events are only checked and sorted here; Apply does not fire them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/AnimDataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// One row per property a track may name. Prepare uses it both to turn the name into a kind and to
// check how many numbers each key carries.
struct PropertyName {
    const char* name;
    AnimatedProperty kind;
    size_t minValues, maxValues; // 0, 0: a sprite
};
constexpr PropertyName kProperties[] = {
    {"sprite", AnimatedProperty::Sprite, 0, 0},
    {"localPosition", AnimatedProperty::LocalPosition, 2, 3},
    {"localScale", AnimatedProperty::LocalScale, 2, 3},
    {"localRotation", AnimatedProperty::LocalRotation, 1, 1},
    {"color", AnimatedProperty::Color, 3, 4},
};

const PropertyName* FindProperty(const std::string& name) {
    for (auto& p : kProperties)
        if (name == p.name) return &p;
    return nullptr;
}

/// The key in force at `time` for stepped tracks.
const AnimationKey& StepKey(const std::vector<AnimationKey>& keys, float time) {
    // Finds the first key strictly later than `time`, so a key takes effect exactly at its own
    // time. With keys at 0, 0.1 and 0.2, time 0.1 returns the second. Before the first key, the
    // first one applies. The list must not be empty.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

/// Linear interpolation of the keys' values at `time` (n numbers into out).
void Interpolate(const std::vector<AnimationKey>& keys, float time, float* out, size_t n) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    // Outside the keys the nearest end value holds, with no extrapolation. A time equal to the
    // last key's also lands here.
    if (it == keys.begin() || it == keys.end()) {
        const AnimationKey& k = it == keys.begin() ? keys.front() : keys.back();
        for (size_t i = 0; i < n; ++i)
            out[i] = k.value[i];
        return;
    }
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    const float span = b.time - a.time;
    // In ordered keys a.time <= time < b.time. For keys 0 at 0 s and 10 at 0.2 s, time 0.05 gives
    // f = 0.25 and the value 2.5.
    const float f = span > 0 ? (time - a.time) / span : 1;
    for (size_t i = 0; i < n; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
}

} // namespace

// Keeps no state between calls, so times may come in any order. Objects without the component a
// track needs are left alone.
void AnimationClip::Apply(Transform& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        if (track.keys.empty()) continue;
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue; // the object may come and go with the scene
        GameObject* go = target->gameObject();
        float v[4] = {0, 0, 0, 1};
        // The first key's count stands for the whole track, and decides below whether z or alpha
        // is animated.
        const size_t n = track.keys.front().value.size();
        // The cap of 4 keeps the writes inside `v`.
        if (track.kind != AnimatedProperty::Sprite) Interpolate(track.keys, time, v, std::min<size_t>(n, 4));
        switch (track.kind) {
        case AnimatedProperty::Sprite: {
            const auto& sprite = StepKey(track.keys, time).sprite;
            if (auto* sr = go->GetComponent<SpriteRenderer>()) {
                if (sr->sprite != sprite) sr->sprite = sprite;
            } else if (auto* image = go->GetComponent<Image>()) {
                if (image->sprite != sprite) image->sprite = sprite;
            }
            break;
        }
        case AnimatedProperty::LocalPosition: {
            Vector3 p = target->localPosition();
            // With two numbers the object keeps its own z, so a flat clip does not disturb its
            // depth.
            target->SetLocalPosition({v[0], v[1], n > 2 ? v[2] : p.z});
            break;
        }
        case AnimatedProperty::LocalScale: {
            Vector3 s = target->localScale();
            target->SetLocalScale({v[0], v[1], n > 2 ? v[2] : s.z});
            break;
        }
        case AnimatedProperty::LocalRotation:
            target->SetLocalRotation(v[0]);
            break;
        case AnimatedProperty::Color: {
            const Color c{v[0], v[1], v[2], n > 3 ? v[3] : 1.f};
            if (auto* sr = go->GetComponent<SpriteRenderer>())
                sr->color = c;
            else if (auto* g = go->GetComponent<Graphic>())
                g->color = c;
            break;
        }
        }
    }
}

// Carries on after a problem so that one pass reports them all, and appends to `errors` without
// clearing it.
void AnimationClip::Prepare(std::vector<std::string>& errors) {
    float last = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        AnimationTrack& track = tracks[i];
        const std::string at = "tracks[" + std::to_string(i) + "]";
        const PropertyName* prop = FindProperty(track.property);
        if (!prop) {
            errors.push_back(at + ".property: unknown property \"" + track.property +
                             "\" (sprite, localPosition, localScale, localRotation, color)");
            // Without a table row there is nothing to check the keys against, so they are skipped
            // and do not count towards `last`.
            continue;
        }
        track.kind = prop->kind;
        if (track.keys.empty()) errors.push_back(at + ".keys: no keys");
        for (size_t j = 0; j < track.keys.size(); ++j) {
            const AnimationKey& key = track.keys[j];
            const std::string kat = at + ".keys[" + std::to_string(j) + "]";
            if (key.time < 0) errors.push_back(kat + ".time: before the clip's start");
            // Equal times are allowed and make a jump: with two keys at 0.5, the value runs up to
            // the first and is the second's from 0.5 on.
            if (j > 0 && key.time < track.keys[j - 1].time)
                errors.push_back(kat + ".time: keys must be in time order");
            last = std::max(last, key.time);
            if (prop->kind == AnimatedProperty::Sprite) {
                if (!key.sprite) errors.push_back(kat + ".sprite: a sprite is needed");
                if (!key.value.empty()) errors.push_back(kat + ".value: a sprite track takes no value");
                // The number checks below do not apply to sprites.
                continue;
            }
            if (key.sprite) errors.push_back(kat + ".sprite: only sprite tracks take sprites");
            const size_t n = key.value.size();
            if (n < prop->minValues || n > prop->maxValues)
                errors.push_back(
                    kat + ".value: " + track.property + " takes " + std::to_string(prop->minValues) +
                    (prop->maxValues > prop->minValues ? " to " + std::to_string(prop->maxValues) : "") +
                    " numbers, got " + std::to_string(n));
            else if (j > 0 && n != track.keys[0].value.size())
                errors.push_back(kat + ".value: every key of a track has as many numbers as the first");
        }
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = "events[" + std::to_string(i) + "]";
        if (events[i].function.empty()) errors.push_back(at + ".function: the operation's name is needed");
        if (events[i].time < 0) errors.push_back(at + ".time: before the clip's start");
        last = std::max(last, events[i].time);
    }
    if (length < 0) {
        errors.push_back("length: must not be negative");
    } else if (length == 0) {
        length = last;
        if (length <= 0)
            errors.push_back("length: the clip has no length (give \"length\" or keys after time 0)");
    } else {
        // Only events are held to a given length. A key past the end is accepted, and still shapes
        // the blend leading up to it.
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].time > length)
                errors.push_back("events[" + std::to_string(i) + "].time: after the clip's end (" +
                                 std::to_string(length) + " s)");
    }
    // Comes last because the messages above use positions in the file. The stable sort keeps
    // events of equal time in file order.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::Load(ResourceCache& cache, const std::filesystem::path& file,
                                                   std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    std::vector<std::string> errors;
    // Prepare runs only on a record that was read without errors, so a misread field does not
    // cause follow-on messages.
    if (AnimDataReader::Read(cache, file, TypeOf<AnimationClip>(), clip.get(), errors)) clip->Prepare(errors);
    if (!errors.empty()) {
        error = AnimDataReader::Join(file, errors);
        return nullptr;
    }
    return clip;
}

} // namespace engine
