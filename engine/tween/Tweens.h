#pragma once
// The tween facility: start a tween on a scene object and get a handle back.
//
//     tween::MoveY(transform(), transform()->position().y + 2, 1.f)
//         .OnComplete([this] { tween::Scale(transform(), 0.f, 0.3f).OnComplete(...); });
//
// Every tween reads its start value when it starts (after its delay), runs on game time with
// the easing easeOutQuad unless SetEase says otherwise, and ends quietly, without touching the
// target, once the target is destroyed. A null target gives an empty handle. Needs a
// TweenSystem in the engine (TweenSystem::Install).
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
class SpriteRenderer;
class Graphic;
} // namespace engine

namespace engine::tween {

/// World position to `to` over `duration` seconds.
Tween Move(Transform* target, Vector3 to, float duration);
/// World x (or y) to the given value; the other coordinates are left free.
Tween MoveX(Transform* target, float x, float duration);
Tween MoveY(Transform* target, float y, float duration);
/// Local position (relative to the parent).
Tween LocalMove(Transform* target, Vector3 to, float duration);
Tween LocalMoveX(Transform* target, float x, float duration);
Tween LocalMoveY(Transform* target, float y, float duration);
/// Local scale.
Tween Scale(Transform* target, Vector3 to, float duration);
Tween Scale(Transform* target, float uniform, float duration);

/// Colour (all four channels) of a sprite renderer or an interface graphic (image, text).
Tween ColorTo(SpriteRenderer* target, Color to, float duration);
Tween ColorTo(Graphic* target, Color to, float duration);
/// Opacity only; red, green and blue stay free for other code.
Tween Fade(SpriteRenderer* target, float alpha, float duration);
Tween Fade(Graphic* target, float alpha, float duration);

/// A tween of any float: `get` gives the start, `set` receives each value. Without a target,
/// so the callbacks must stay valid until the tween ends (or bind it to `owner`).
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
         const Object* owner = nullptr);

} // namespace engine::tween
