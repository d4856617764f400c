#pragma once
// What a pointer handler is told: where the pointer is and what it pressed.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;          // kMouse, or a touch's finger id
    int button = 0;                  // 0 left, 1 right, 2 middle
    Vector2 position;                // screen pixels, origin bottom-left
    Vector2 pressPosition;           // where the current press began
    Ref<GameObject> pointerEnter;    // the object under the pointer (the raycast hit)
    Ref<GameObject> pointerPress;    // the object that took the press (a down or click handler)
    Ref<GameObject> rawPointerPress; // the raycast hit when the press began
    int clickCount = 0;
    bool pressed = false;
    bool used = false; // set by a handler to mark the event consumed
};

} // namespace engine
