#pragma once
// How the window's events reach the game: keys, the mouse and touches into the engine's
// input; gamepad buttons and the stick into the desktop controls (shell/DesktopControls.h);
// focus and minimising; the window's size as the screen's; and the window's own keys (the
// full-screen switch of the bindings table), which the game never sees. Kept apart from the
// window so that it can be fed events without a display.
#include <SDL.h>

#include <functional>

namespace engine {
class Engine;
enum class KeyCode : int;
} // namespace engine

/// The engine's key for an SDL key; KeyCode::None for keys the game has no name for.
engine::KeyCode KeyFromSdl(SDL_Keycode k);

class WindowEvents {
public:
    /// Switches the window between full screen and its last size (the window sets it).
    std::function<void()> toggleFullScreen;
    /// A gamepad was plugged in (SDL's device index) / pulled out (its instance id).
    std::function<void(int)> padAdded;
    std::function<void(SDL_JoystickID)> padRemoved;

    /// The window's size in window pixels, for placing the pointer on the screen.
    void SetWindowSize(int width, int height);
    /// Handles one event for `engine`; false when it asks the program to quit.
    bool Handle(engine::Engine& engine, const SDL_Event& e);

    /// Has the keyboard focus and is not minimised.
    bool appFocused() const { return m_hasFocus && !m_minimized; }

private:
    void OnKey(engine::Engine& engine, const SDL_KeyboardEvent& key);
    void OnWindow(engine::Engine& engine, const SDL_WindowEvent& w);
    void OnStick(engine::Engine& engine, const SDL_ControllerAxisEvent& axis);
    void ReportFocus(engine::Engine& engine) const;

    int m_windowWidth = 1, m_windowHeight = 1;
    bool m_hasFocus = true, m_minimized = false;
    bool m_stickLeft = false, m_stickRight = false, m_stickUp = false, m_stickDown = false;
};
