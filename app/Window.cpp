#include "app/Window.h"

#include <SDL.h>

#include "engine/core/Engine.h"

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

std::unique_ptr<Window> Window::Open(int width, int height, bool fullscreen, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w = SDL_CreateWindow("Stonedelver", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_Quit();
        return nullptr;
    }
    auto win = std::unique_ptr<Window>(new Window());
    win->m_state = std::make_unique<State>(State{w, r});
    return win;
}

Window::~Window() {
    if (!m_state) return;
    SDL_DestroyRenderer(m_state->renderer);
    SDL_DestroyWindow(m_state->window);
    SDL_Quit();
}

namespace {
engine::KeyCode FromSdl(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}
}  // namespace

bool Window::PumpEvents(engine::Engine& engine) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat) {
                    engine::KeyCode k = FromSdl(e.key.keysym.sym);
                    if (k != engine::KeyCode::None) engine.input().SetKey(k, e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    engine.screen().width = e.window.data1;
                    engine.screen().height = e.window.data2;
                }
                break;
            default: break;
        }
    }
    return open;
}

void Window::Present() {
    // The world and interface drawing arrive with the renderer; until then the frame is the
    // scene's background colour.
    SDL_SetRenderDrawColor(m_state->renderer, 0x2b, 0x3a, 0x55, 0xff);
    SDL_RenderClear(m_state->renderer);
    SDL_RenderPresent(m_state->renderer);
}
