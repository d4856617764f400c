#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// The screen point (pixels, origin bottom-left) where an object appears: the centre of its
/// RectTransform for interface elements under a canvas; for other objects their world
/// position through the main camera; nullopt when neither applies.
std::optional<Vector2> UiScreenPoint(const GameObject& go);

} // namespace engine
