/*
 * Builds each tween from a reader and a writer over a small float array, which TweenSystem then
 * drives: the reader runs once when the delay is over, the writer on each step after that. The
 * functions that take a target go through the local Start, which wraps the accessors so that they
 * look the target up again on every call. To has only plain callbacks and perhaps no owner, so it
 * passes them to the system itself.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {

namespace {

// Reader/writer pairs hold handles, never raw pointers: the system checks the target first,
// and a handle that no longer resolves reads as "gone" rather than dangling.
template <class T, class Get, class Set>
Tween Start(T* target, int n, const float* to, float duration, Get get, Set set) {
    // Tested before Find, so a null target gives an empty handle without logging a missing system.
    if (!target) return {};
    TweenSystem* system = TweenSystem::Find();
    if (!system) return {};
    Ref<T> ref(target);
    // The system copies `n` floats from `to` before it returns, so callers may pass the address of
    // a local array or parameter.
    return system->Start(
        target, n,
        [ref, get](float* out) {
            T* t = ref.Get();
            // A false result ends the tween before its first write, and its completion callback is
            // not called.
            if (!t) return false;
            get(*t, out);
            return true;
        },
        [ref, set](const float* v) {
            if (T* t = ref.Get()) set(*t, v);
        },
        to, duration);
}

Tween Position(Transform* t, bool world, int axis, Vector3 to, float duration) {
    // axis -1: all three coordinates; 0 or 1: x or y only.
    const float all[3] = {to.x, to.y, to.z};
    const int n = axis < 0 ? 3 : 1;
    // For one axis the pointer moves to the wanted coordinate: MoveY to 5 passes {0, 5, 0} with
    // axis 1, so the single value read is 5.
    const float* values = axis < 0 ? all : all + axis;
    return Start(
        t, n, values, duration,
        [world, axis](Transform& tr, float* out) {
            Vector3 p = world ? tr.position() : tr.localPosition();
            const float c[3] = {p.x, p.y, p.z};
            if (axis < 0)
                std::copy(c, c + 3, out);
            else
                out[0] = c[axis];
        },
        [world, axis](Transform& tr, const float* v) {
            // Read afresh on each write, so a one-axis tween puts back the other coordinates as
            // they are now. This lets MoveX and MoveY run together on one target.
            Vector3 p = world ? tr.position() : tr.localPosition();
            if (axis < 0)
                p = {v[0], v[1], v[2]};
            else if (axis == 0)
                p.x = v[0];
            else
                p.y = v[0];
            if (world)
                tr.SetPosition(p);
            else
                tr.SetLocalPosition(p);
        });
}

// Works for any T with a `color` member. All four channels are written on each step, alpha
// included, so while a Fade runs on the same target the tween started later has the last word on
// alpha.
template <class T> Tween ColorOf(T* target, Color to, float duration) {
    const float values[4] = {to.r, to.g, to.b, to.a};
    return Start(
        target, 4, values, duration,
        [](T& g, float* out) {
            out[0] = g.color.r;
            out[1] = g.color.g;
            out[2] = g.color.b;
            out[3] = g.color.a;
        },
        [](T& g, const float* v) { g.color = Color(v[0], v[1], v[2], v[3]); });
}

// One component only: the writer touches nothing but alpha, so colour changes made by other code
// during the fade survive.
template <class T> Tween AlphaOf(T* target, float alpha, float duration) {
    return Start(
        target, 1, &alpha, duration, [](T& g, float* out) { out[0] = g.color.a; },
        [](T& g, const float* v) { g.color.a = v[0]; });
}

} // namespace

Tween Move(Transform* target, Vector3 to, float duration) {
    return Position(target, true, -1, to, duration);
}
Tween MoveX(Transform* target, float x, float duration) {
    // The zeros are placeholders that never reach the tween, as axis 0 selects x alone.
    return Position(target, true, 0, {x, 0, 0}, duration);
}
Tween MoveY(Transform* target, float y, float duration) {
    return Position(target, true, 1, {0, y, 0}, duration);
}
Tween LocalMove(Transform* target, Vector3 to, float duration) {
    return Position(target, false, -1, to, duration);
}
Tween LocalMoveX(Transform* target, float x, float duration) {
    return Position(target, false, 0, {x, 0, 0}, duration);
}
Tween LocalMoveY(Transform* target, float y, float duration) {
    return Position(target, false, 1, {0, y, 0}, duration);
}

Tween Scale(Transform* target, Vector3 to, float duration) {
    const float values[3] = {to.x, to.y, to.z};
    return Start(
        target, 3, values, duration,
        [](Transform& t, float* out) {
            Vector3 s = t.localScale();
            out[0] = s.x;
            out[1] = s.y;
            out[2] = s.z;
        },
        [](Transform& t, const float* v) {
            t.SetLocalScale({v[0], v[1], v[2]});
        });
}

Tween Scale(Transform* target, float uniform, float duration) {
    // The explicit Vector3 selects the other overload; 0.5 becomes {0.5, 0.5, 0.5}.
    return Scale(target, Vector3{uniform, uniform, uniform}, duration);
}

Tween ColorTo(SpriteRenderer* target, Color to, float duration) {
    return ColorOf(target, to, duration);
}
Tween ColorTo(Graphic* target, Color to, float duration) {
    return ColorOf(target, to, duration);
}
Tween Fade(SpriteRenderer* target, float alpha, float duration) {
    return AlphaOf(target, alpha, duration);
}
Tween Fade(Graphic* target, float alpha, float duration) {
    return AlphaOf(target, alpha, duration);
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
         const Object* owner) {
    // Must be tested here: the lambdas below are never empty themselves, so the system's own check
    // would let an empty `get` or `set` through, and calling it would throw.
    if (!get || !set) return {};
    TweenSystem* system = TweenSystem::Find();
    if (!system) return {};
    // With a null owner the system has no object to watch, and the reader always succeeds, so the
    // loss of a target cannot end this tween.
    return system->Start(
        owner, 1,
        [get = std::move(get)](float* out) {
            out[0] = get();
            return true;
        },
        [set = std::move(set)](const float* v) { set(v[0]); }, &to, duration);
}

} // namespace engine::tween
