#include "app/Window.h"

#include <string>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/InputField.h"

struct Window::State {
    SDL_Window* window = nullptr;
    engine::Engine* engine = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    bool stickLeft = false, stickRight = false;
};

namespace {

constexpr float kStickDeadZone = 0.25f;
constexpr float kStickWalk = 0.5f;

engine::KeyCode FromSdl(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_AC_BACK:
        return KeyCode::Escape; // Android's back button
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    default:
        return KeyCode::None;
    }
}

/// Gamepad buttons as the keys the game reads: the pad walks with A/D, confirms with
/// Return and backs out with Escape.
engine::KeyCode FromPad(Uint8 button) {
    using engine::KeyCode;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::A;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::D;
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::Escape;
    default:
        return KeyCode::None;
    }
}

float Axis(Sint16 v) {
    float f = std::clamp(float(v) / 32767.f, -1.f, 1.f);
    return std::fabs(f) < kStickDeadZone ? 0.f : f;
}

} // namespace

void Window::InstallUrlOpener(engine::ApplicationState& app) {
    app.urlOpener = [](const std::string& url) {
        // SDL hands the address to xdg-open without a shell; only web addresses go, so that
        // no setting can make the desktop open a local file or run a handler.
        const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
        if (!web) {
            engine::Log::EngineF(engine::LogLevel::Warning, "application", "not opened (not a web address): {}", url);
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::EngineF(engine::LogLevel::Error, "application", "cannot open {}: {}", url, SDL_GetError());
    };
}

std::unique_ptr<Window> Window::Open(int width, int height, bool fullscreen, std::string& error) {
    // The software framebuffer gives the same pixels as headless runs at a third of the
    // cost of SDL's OpenGL presentation; the environment may still choose otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Touches are handled as touches; without this each tap would also arrive as a click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to its invisible "offscreen" driver; a window nobody can
    // see is no window. Asking for such a driver on purpose (SDL_VIDEODRIVER) is still allowed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = "SDL found only its \"" + std::string(driver) + "\" video driver";
        SDL_Quit();
        return nullptr;
    }
    // A missing gamepad subsystem only costs the gamepad.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w =
        SDL_CreateWindow("Stonedelver", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    if (!SDL_GetWindowSurface(w)) {
        error = SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_Quit();
        return nullptr;
    }
    auto win = std::unique_ptr<Window>(new Window());
    win->m_state = std::make_unique<State>();
    win->m_state->window = w;
    return win;
}

Window::~Window() {
    if (!m_state) return;
    for (auto& [id, pad] : m_state->pads)
        SDL_GameControllerClose(pad);
    SDL_DestroyWindow(m_state->window);
    SDL_Quit();
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_state->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_state->window, &w, &h);
    return h;
}

bool Window::PumpEvents(engine::Engine& engine) {
    m_state->engine = &engine;
    engine::InputState& in = engine.input();
    engine::ScreenState& screen = engine.screen();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_state->window, &ww, &wh);
    // Window pixels -> screen pixels with the origin at the bottom-left.
    auto toScreen = [&](float x, float y) {
        float sx = float(screen.width) / float(std::max(1, ww)),
              sy = float(screen.height) / float(std::max(1, wh));
        return engine::Vector2{(x + 0.5f) * sx, float(screen.height) - (y + 0.5f) * sy};
    };
    auto setTouch = [&](SDL_FingerID id, engine::Vector2 p, engine::TouchPhase phase) {
        int finger = int(id);
        for (auto& t : in.touches)
            if (t.fingerId == finger) {
                t.position = p;
                // A touch that began this frame stays Began until the frame sees it.
                if (!(t.phase == engine::TouchPhase::Began && phase == engine::TouchPhase::Moved))
                    t.phase = phase;
                return;
            }
        if (phase == engine::TouchPhase::Began) in.touches.push_back({finger, p, phase});
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) {
                engine::KeyCode k = FromSdl(e.key.keysym.sym);
                if (k != engine::KeyCode::None) in.SetKey(k, e.type == SDL_KEYDOWN);
            }
            // Pasting a code into a text field.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL))
                if (char* clip = SDL_GetClipboardText()) {
                    engine::InputField::ReceiveText(clip);
                    SDL_free(clip);
                }
            break;
        case SDL_TEXTINPUT:
            engine::InputField::ReceiveText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            in.mousePosition = toScreen(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            in.mousePosition = toScreen(float(e.button.x), float(e.button.y));
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b >= 0) in.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            engine::Vector2 p{e.tfinger.x * float(screen.width), (1 - e.tfinger.y) * float(screen.height)};
            setTouch(e.tfinger.fingerId, p,
                     e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                     : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                              : engine::TouchPhase::Moved);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                screen.width = e.window.data1;
                screen.height = e.window.data2;
                ww = e.window.data1;
                wh = e.window.data2;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                m_state->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m_state->pads.find(e.cdevice.which); it != m_state->pads.end()) {
                SDL_GameControllerClose(it->second);
                m_state->pads.erase(it);
                in.stick = {};
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            engine::KeyCode k = FromPad(e.cbutton.button);
            if (k != engine::KeyCode::None) in.SetKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                in.stick.x = Axis(e.caxis.value);
                // The stick walks like the A and D keys; only its own changes are reported.
                bool left = in.stick.x<-kStickWalk, right = in.stick.x> kStickWalk;
                if (left != m_state->stickLeft) in.SetKey(engine::KeyCode::A, left);
                if (right != m_state->stickRight) in.SetKey(engine::KeyCode::D, right);
                m_state->stickLeft = left;
                m_state->stickRight = right;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                in.stick.y = -Axis(e.caxis.value);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void Window::Present() {
    engine::RenderSystem* rs = m_state->engine ? m_state->engine->GetSystem<engine::RenderSystem>() : nullptr;
    if (rs) {
        Present(*rs);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(m_state->window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x2b, 0x3a, 0x55));
    SDL_UpdateWindowSurface(m_state->window);
}

void Window::Present(engine::RenderSystem& render) {
    SDL_Surface* frame = render.frameSurface();
    SDL_Surface* surface = SDL_GetWindowSurface(m_state->window);
    if (!frame || !surface) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (frame->w == surface->w && frame->h == surface->h)
        SDL_BlitSurface(frame, nullptr, surface, nullptr);
    else
        SDL_BlitScaled(frame, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(m_state->window);
}
