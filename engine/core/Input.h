#pragma once
// Keyboard, pointer and touch state for this frame. Backends (the window's event pump,
// the automation driver) feed it; game code reads it through the static Input facade.
#include <array>
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// Key by its name ("A", "Escape", "Space", "LeftArrow", "1" ...); nullopt when unknown.
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position; // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

struct InputState {
    std::bitset<size_t(KeyCode::Count)> held, down, up;
    Vector2 mousePosition; // screen pixels, origin bottom-left
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    std::vector<Touch> touches;
    // Gamepad, mapped to the game's actions by the backend.
    Vector2 stick;

    /// Clears the one-frame flags; the engine calls it at the start of each frame.
    void BeginFrame();
    void SetKey(KeyCode k, bool pressed);
    void SetMouseButton(int button, bool pressed);
};

class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static Vector2 mousePosition();
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static int touchCount();
    static Touch GetTouch(int i);
    static Vector2 stick();
    static InputState& state();
};

} // namespace engine
