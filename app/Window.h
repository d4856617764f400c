#pragma once
// The desktop window: SDL2 video, its events (app/WindowEvents.h), its icon and full-screen
// switch, and presenting the frame the render system drew. The window shows the render
// system's software-drawn picture as it is (scaled when the window and the screen size
// differ), so a window and a headless run show the same pixels. On X11 SDL's framebuffer is
// kept off the GPU (SDL_FRAMEBUFFER_ACCELERATION=0) unless the environment says otherwise;
// Wayland has no such framebuffer and gets SDL's own choice.
#include <filesystem>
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
    /// Closes the window and quits SDL, unless it was left to the process's exit.
    ~Window();
    /// The process ends right after this window goes: the window, the display connection and
    /// whatever SDL still holds (a sound device left open) are closed by the exit, not by SDL.
    void LeaveToProcessExit() { m_leftToExit = true; }
    /// Feeds pending events to the engine's input, screen size and desktop controls, and
    /// keeps Screen.fullScreen true to the window; false once the window was closed.
    bool PumpEvents(engine::Engine& engine);
    /// Full screen on the desktop's resolution, or back to a window; a refusal by the video
    /// driver is logged and leaves the window as it was.
    void SetFullScreen(bool on);
    bool fullScreen() const;
    /// The window's icon from a picture file (SVG or PNG), drawn at 64 pixels; false (logged)
    /// when it cannot be read.
    bool SetIcon(const std::filesystem::path& picture);
    /// The video driver SDL chose ("x11", "wayland" ...).
    std::string videoDriver() const;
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
    bool m_leftToExit = false;
};
