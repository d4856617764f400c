#pragma once
// The desktop window: SDL2 video, events into the engine's input (keys, mouse, touch, a
// gamepad), and presenting the frame the render system drew. The window shows the render
// system's software-drawn picture as it is (scaled when the window and the screen size
// differ), so a window and a headless run show the same pixels. SDL's framebuffer is kept
// off the GPU (SDL_FRAMEBUFFER_ACCELERATION=0) unless the environment says otherwise.
#include <memory>
#include <string>

namespace engine {
class Engine;
struct ApplicationState;
class RenderSystem;
} // namespace engine

class Window {
public:
    /// Opens a resizable window; nullptr with `error` set when no display can be used.
    static std::unique_ptr<Window> Open(int width, int height, bool fullscreen, std::string& error);
    ~Window();
    /// Feeds pending events to the engine's input and screen size; false once the window
    /// was closed.
    bool PumpEvents(engine::Engine& engine);
    /// Makes Application::OpenURL open web addresses (http, https) in the desktop's browser
    /// through SDL; other schemes are refused and logged.
    static void InstallUrlOpener(engine::ApplicationState& app);
    /// Shows the last frame of the render system of the engine last pumped (a plain
    /// background when it has none).
    void Present();
    void Present(engine::RenderSystem& render);
    int width() const;
    int height() const;

private:
    Window() = default;
    struct State;
    std::unique_ptr<State> m_state;
};
