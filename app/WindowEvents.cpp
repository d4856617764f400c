/*
 * Translates SDL events into the engine's input and screen state and the desktop controls' pad and
 * focus state. Handle takes one event at a time and passes keys, window changes and stick motion
 * to OnKey, OnWindow and OnStick. Mouse positions are scaled from window to screen size, so
 * SetWindowSize has to be called with the current size before mouse events are handled. Keys and
 * pad buttons bound to full screen go to the toggleFullScreen callback instead of the game, and
 * pads are opened and closed through callbacks too, so this code owns no SDL window or controller.
 */
#include "app/WindowEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/InputField.h"
#include "shell/DesktopControls.h"

namespace {

constexpr float kStickDeadZone = 0.25f;
// The stick counts as a pushed button past half way.
constexpr float kStickButton = 0.5f;

PadButton FromPad(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DPadRight;
    default:
        return PadButton::None;
    }
}

float Axis(Sint16 v) {
    // Sint16 reaches -32768, which would give slightly less than -1, hence the clamp. Values past
    // the dead zone are not rescaled: 8000 (0.244) becomes 0, while 9000 stays about 0.275.
    float f = std::clamp(float(v) / 32767.f, -1.f, 1.f);
    return std::fabs(f) < kStickDeadZone ? 0.f : f;
}

/// Whether the bindings give this key (with Alt as pressed) or pad button to the window's
/// full-screen switch.
bool IsFullScreenBinding(const engine::Engine& engine, const KeyBinding& b) {
    // The cast only serves to look the controls up; their settings are just read. Without controls
    // the default bindings decide, so the switch works then too.
    auto* controls = DesktopControls::Of(const_cast<engine::Engine&>(engine));
    const DesktopSettings& s = controls ? controls->settings() : DesktopSettings::Defaults();
    const auto& list = s.Of(DesktopAction::FullScreen);
    return std::find(list.begin(), list.end(), b) != list.end();
}

} // namespace

engine::KeyCode KeyFromSdl(SDL_Keycode k) {
    using engine::KeyCode;
    // Each range relies on consecutive values on both sides: SDLK_c is SDLK_a + 2 and so becomes
    // KeyCode::A + 2. Keys without an entry become None, which OnKey does not forward.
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

void WindowEvents::SetWindowSize(int width, int height) {
    // At least 1, because toScreen divides by both sides.
    m_windowWidth = std::max(1, width);
    m_windowHeight = std::max(1, height);
}

bool WindowEvents::Handle(engine::Engine& engine, const SDL_Event& e) {
    engine::InputState& in = engine.input();
    engine::ScreenState& screen = engine.screen();
    // Window pixels -> screen pixels with the origin at the bottom-left.
    auto toScreen = [&](float x, float y) {
        // The half pixel aims at the pixel's centre. With a 1000x500 window and a 2000x1000
        // screen, window pixel (0, 0) becomes (1, 999): near the top, as y grows upwards.
        float sx = float(screen.width) / float(m_windowWidth),
              sy = float(screen.height) / float(m_windowHeight);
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
        // A move or release of a finger not in the list adds nothing; only Began makes an entry.
        if (phase == engine::TouchPhase::Began) in.touches.push_back({finger, p, phase});
    };
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(engine, e.key);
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
        // Other buttons give -1 and update only the pointer position.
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
        // SDL gives finger positions as fractions of the window from its top-left, so no window
        // size is needed: y 0.25 on a 750-high screen becomes 562.5.
        engine::Vector2 p{e.tfinger.x * float(screen.width), (1 - e.tfinger.y) * float(screen.height)};
        setTouch(e.tfinger.fingerId, p,
                 e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                 : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                          : engine::TouchPhase::Moved);
        break;
    }
    case SDL_WINDOWEVENT:
        OnWindow(engine, e.window);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here the event carries a device index, which opening a controller needs; in the removal
        // event below the same field is the instance id.
        if (padAdded) padAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (padRemoved) padRemoved(e.cdevice.which);
        // A pad that is gone sends no releases, so whatever it held is let go here. The stick
        // flags are cleared along with the buttons; a stale true would make OnStick miss the next
        // push.
        in.stick = {};
        if (auto* controls = DesktopControls::Of(engine))
            for (PadButton b = PadButton(1); b < PadButton::Count; b = PadButton(int(b) + 1))
                controls->SetPadButton(b, false);
        m_stickLeft = m_stickRight = m_stickUp = m_stickDown = false;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const PadButton b = FromPad(e.cbutton.button);
        if (b == PadButton::None) break;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Checked before the controls are told, so press and release of the bound button both stop
        // here, and only the press switches.
        if (IsFullScreenBinding(engine, KeyBinding{.pad = b})) {
            if (down && toggleFullScreen) toggleFullScreen();
            break;
        }
        if (auto* controls = DesktopControls::Of(engine)) controls->SetPadButton(b, down);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        OnStick(engine, e.caxis);
        break;
    default:
        break;
    }
    return true;
}

void WindowEvents::OnKey(engine::Engine& engine, const SDL_KeyboardEvent& key) {
    const engine::KeyCode k = KeyFromSdl(key.keysym.sym);
    const bool down = key.type == SDL_KEYDOWN;
    if (k != engine::KeyCode::None &&
        IsFullScreenBinding(engine, KeyBinding{.key = k, .alt = (key.keysym.mod & KMOD_ALT) != 0})) {
        // The window's own key: the game does not see it (Alt+Return is no Return).
        if (down && !key.repeat && toggleFullScreen) toggleFullScreen();
        return;
    }
    // Repeats are dropped, so a held key counts as one press.
    if (!key.repeat && k != engine::KeyCode::None) engine.input().SetKey(k, down);
    // Pasting a code into a text field.
    if (down && key.keysym.sym == SDLK_v && (key.keysym.mod & KMOD_CTRL))
        if (char* clip = SDL_GetClipboardText()) {
            // Goes the same way as typed text. SDL allocates the string and leaves freeing it to
            // the caller.
            engine::InputField::ReceiveText(clip);
            SDL_free(clip);
        }
}

void WindowEvents::OnWindow(engine::Engine& engine, const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The screen takes on the window's new size, so right after a resize toScreen scales by 1.
        engine.screen().width = std::max(1, int(w.data1));
        engine.screen().height = std::max(1, int(w.data2));
        SetWindowSize(w.data1, w.data2);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_hasFocus = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_hasFocus = false;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        m_minimized = false;
        break;
    default:
        return;
    }
    ReportFocus(engine);
}

void WindowEvents::ReportFocus(engine::Engine& engine) const {
    if (auto* controls = DesktopControls::Of(engine)) controls->SetAppFocused(appFocused());
}

void WindowEvents::OnStick(engine::Engine& engine, const SDL_ControllerAxisEvent& axis) {
    engine::InputState& in = engine.input();
    auto* controls = DesktopControls::Of(engine);
    // Tells the controls only about a change, so a stick held past half way does not press again
    // with each event. The flag is updated even without controls.
    auto report = [controls](bool& was, bool now, PadButton b) {
        if (was != now && controls) controls->SetPadButton(b, now);
        was = now;
    };
    // Only the left stick is used; events of the triggers and the right stick match neither
    // branch.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        in.stick.x = Axis(axis.value);
        report(m_stickLeft, in.stick.x < -kStickButton, PadButton::StickLeft);
        report(m_stickRight, in.stick.x > kStickButton, PadButton::StickRight);
    } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's vertical axis grows downwards, hence the sign: -20000 becomes about 0.61, which is
        // past 0.5 and presses StickUp.
        in.stick.y = -Axis(axis.value);
        report(m_stickUp, in.stick.y > kStickButton, PadButton::StickUp);
        report(m_stickDown, in.stick.y < -kStickButton, PadButton::StickDown);
    }
}
