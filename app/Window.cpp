#include "app/Window.h"

#include <string>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "app/WindowEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

struct Window::State {
    SDL_Window* window = nullptr;
    engine::Engine* engine = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    WindowEvents events;
    // What the window surface holds: the frame's pixels as of this change count.
    SDL_Surface* shownOn = nullptr;
    uint64_t shownChange = UINT64_MAX;
};

namespace {

constexpr int kIconSide = 64;
// The name of dist/com.vomogame.stonedelver.desktop.
constexpr const char* kAppId = "com.vomogame.stonedelver";

/// ARGB8888 and X11's usual RGB888 lay out red, green and blue alike; only the unused byte
/// differs. SDL converts between them pixel by pixel, at three times the cost of a copy.
bool SameBytes(const SDL_Surface* from, const SDL_Surface* to) {
    const Uint32 a = from->format->format, b = to->format->format;
    if (from->format->BytesPerPixel != 4 || to->format->BytesPerPixel != 4) return false;
    return a == b || (a == SDL_PIXELFORMAT_ARGB8888 && b == SDL_PIXELFORMAT_RGB888);
}

void CopyRows(SDL_Surface* from, SDL_Surface* to, int first, int last) {
    if (SDL_MUSTLOCK(to)) SDL_LockSurface(to);
    const size_t row = size_t(from->w) * 4;
    for (int y = first; y < last; ++y)
        std::memcpy(static_cast<Uint8*>(to->pixels) + size_t(y) * size_t(to->pitch),
                    static_cast<const Uint8*>(from->pixels) + size_t(y) * size_t(from->pitch), row);
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
}

} // namespace

void Window::InstallUrlOpener(engine::ApplicationState& app) {
    app.urlOpener = [](const std::string& url) {
        // SDL hands the address to xdg-open without a shell; only web addresses go, so that
        // no setting can make the desktop open a local file or run a handler.
        const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
        if (!web) {
            engine::Log::EngineF(engine::LogLevel::Warning, "application",
                                 "not opened (not a web address): {}", url);
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::EngineF(engine::LogLevel::Error, "application", "cannot open {}: {}", url,
                                 SDL_GetError());
    };
}

std::unique_ptr<Window> Window::Open(int width, int height, bool fullscreen, std::string& error) {
    // The desktop matches the window to its entry and icon (dist/) by this name, on X11 and
    // Wayland alike; the environment may still say otherwise.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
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
    // On X11 the software framebuffer gives the same pixels as headless runs at a third of the
    // cost of SDL's OpenGL presentation. Wayland has no software framebuffer of its own: there
    // SDL must present through a texture, so the hint is left to SDL (and to the environment
    // everywhere). It is read when the window's surface is first asked for, below.
    if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    State& st = *win->m_state;
    st.events.toggleFullScreen = [raw = win.get()] { raw->SetFullScreen(!raw->fullScreen()); };
    st.events.padAdded = [&st](int index) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(index))
            st.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    };
    st.events.padRemoved = [&st](SDL_JoystickID id) {
        if (auto it = st.pads.find(id); it != st.pads.end()) {
            SDL_GameControllerClose(it->second);
            st.pads.erase(it);
        }
    };
    engine::Log::EngineF(engine::LogLevel::Info, "window", "video driver {}", driver ? driver : "?");
    return win;
}

Window::~Window() {
    if (!m_state || m_leftToExit) return;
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
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_state->window, &ww, &wh);
    m_state->events.SetWindowSize(ww, wh);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!m_state->events.Handle(engine, e)) open = false;
    engine.screen().fullScreen = fullScreen();
    return open;
}

bool Window::fullScreen() const {
    return (SDL_GetWindowFlags(m_state->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullScreen(bool on) {
    if (on == fullScreen()) return;
    if (SDL_SetWindowFullscreen(m_state->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::EngineF(engine::LogLevel::Warning, "window", "cannot switch {} full screen: {}",
                             on ? "to" : "out of", SDL_GetError());
        return;
    }
    if (m_state->engine) m_state->engine->screen().fullScreen = fullScreen();
    engine::Log::Engine(engine::LogLevel::Info, "window", on ? "full screen" : "back in a window");
}

bool Window::SetIcon(const std::filesystem::path& picture) {
    std::string error;
    // SVG at the size the icon needs; a PNG comes at its own size and SDL scales it.
    auto probe = engine::Texture2D::LoadFile(picture, error);
    if (!probe) {
        engine::Log::EngineF(engine::LogLevel::Warning, "window", "no window icon: {}", error);
        return false;
    }
    auto icon = probe;
    if (picture.extension() == ".svg" && probe->width() > 0)
        if (auto sized =
                engine::Texture2D::LoadFile(picture, error, float(kIconSide) / float(probe->width())))
            icon = sized;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon->pixels().data()), icon->width(),
                                           icon->height(), 32, icon->width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        engine::Log::EngineF(engine::LogLevel::Warning, "window", "no window icon: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(m_state->window, s);
    SDL_FreeSurface(s);
    return true;
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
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
    // An unchanged frame (an idle menu) is already on the surface: only shown again.
    if (surface == m_state->shownOn && render.frameChanges() == m_state->shownChange) {
        SDL_UpdateWindowSurface(m_state->window);
        return;
    }
    // One change since the last copy: only the rows it wrote differ from the surface.
    const bool oneChange = surface == m_state->shownOn && render.frameChanges() == m_state->shownChange + 1;
    m_state->shownOn = surface;
    m_state->shownChange = render.frameChanges();
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (frame->w == surface->w && frame->h == surface->h && SameBytes(frame, surface)) {
        const auto [first, last] = oneChange ? render.changedRows() : std::pair{0, frame->h};
        CopyRows(frame, surface, first, last);
    } else if (frame->w == surface->w && frame->h == surface->h)
        SDL_BlitSurface(frame, nullptr, surface, nullptr);
    else
        SDL_BlitScaled(frame, nullptr, surface, nullptr);
    // All of it shown: the surface holds the whole frame, so a part of the window uncovered
    // in between is shown again too.
    SDL_UpdateWindowSurface(m_state->window);
}
