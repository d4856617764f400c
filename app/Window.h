#pragma once
// The desktop window: SDL2 video, events into the engine's input, presenting frames.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

class Window {
public:
    /// Opens the window; nullptr with `error` set when no display can be used.
    static std::unique_ptr<Window> Open(int width, int height, bool fullscreen, std::string& error);
    ~Window();
    /// Feeds pending events to the engine; false once the window was closed.
    bool PumpEvents(engine::Engine& engine);
    void Present();

private:
    Window() = default;
    struct State;
    std::unique_ptr<State> m_state;
};
