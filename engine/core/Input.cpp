/*
 * Translates between keys and their names, and turns raw press and release reports into per-frame
 * input state. SetKey and SetMouseButton compare each report with the held state to find the
 * moments of change, and BeginFrame wipes those moments. BeginFrame must therefore run before a
 * frame's reports come in, or they are lost. The static Input methods read the state owned by the
 * current engine.
 */
#include "engine/core/Input.h"

#include <string>

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct KeyNameEntry {
    KeyCode key;
    std::string_view name;
};

// Built once, on first use. The views point to string literals, so names handed out by KeyName
// stay valid for the whole run.
const std::vector<KeyNameEntry>& KeyNames() {
    static const std::vector<KeyNameEntry> names = [] {
        std::vector<KeyNameEntry> v;
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // Relies on the letters being consecutive in KeyCode: i = 2 gives A + 2, which is C. The
        // digits and function keys below need the same, so nothing may be inserted within those
        // runs.
        for (int i = 0; i < 26; ++i)
            v.push_back({KeyCode(int(KeyCode::A) + i), letters[i]});
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i)
            v.push_back({KeyCode(int(KeyCode::Alpha0) + i), digits[i]});
        static const char* fkeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                      "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i)
            v.push_back({KeyCode(int(KeyCode::F1) + i), fkeys[i]});
        v.insert(v.end(), {{KeyCode::Escape, "Escape"},
                           {KeyCode::Space, "Space"},
                           {KeyCode::Return, "Return"},
                           {KeyCode::Backspace, "Backspace"},
                           {KeyCode::Tab, "Tab"},
                           {KeyCode::LeftShift, "LeftShift"},
                           {KeyCode::RightShift, "RightShift"},
                           {KeyCode::LeftControl, "LeftControl"},
                           {KeyCode::RightControl, "RightControl"},
                           {KeyCode::LeftArrow, "LeftArrow"},
                           {KeyCode::RightArrow, "RightArrow"},
                           {KeyCode::UpArrow, "UpArrow"},
                           {KeyCode::DownArrow, "DownArrow"}});
        return v;
    }();
    return names;
}
} // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Exact names come first, then a single lower-case letter ("c" gives A + 2 = C), then two
    // aliases. Longer names are case-sensitive: "space" is not found.
    for (auto& e : KeyNames())
        if (e.name == name) return e.key;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return KeyCode(int(KeyCode::A) + (name[0] - 'a'));
    if (name == "Esc") return KeyCode::Escape;
    if (name == "Enter") return KeyCode::Return;
    return std::nullopt;
}

std::string_view KeyName(KeyCode k) {
    for (auto& e : KeyNames())
        if (e.key == k) return e.name;
    return "None";
}

void InputState::BeginFrame() {
    // The held flags are left alone, since a key stays held across frames until its release is
    // reported.
    down.reset();
    up.reset();
    mouseDown = {};
    mouseUp = {};
    // Ended touches are gone; the rest are stationary until the backend says otherwise.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches)
        t.phase = TouchPhase::Stationary;
}

void InputState::SetKey(KeyCode k, bool pressed) {
    size_t i = size_t(k);
    // Refuses None and anything outside the enum; a negative value becomes a huge size_t and fails
    // the upper test.
    if (i == 0 || i >= size_t(KeyCode::Count)) return;
    // Only a change counts, so a repeated press of a held key does not set down again. A press and
    // release within one frame leave both down and up set, with held false.
    if (pressed && !held[i]) down[i] = true;
    if (!pressed && held[i]) up[i] = true;
    held[i] = pressed;
}

void InputState::SetMouseButton(int button, bool pressed) {
    if (button < 0 || button >= 3) return;
    auto b = size_t(button);
    if (pressed && !mouseHeld[b]) mouseDown[b] = true;
    if (!pressed && mouseHeld[b]) mouseUp[b] = true;
    mouseHeld[b] = pressed;
}

InputState& Input::state() {
    return Engine::Current().input();
}
bool Input::GetKey(KeyCode k) {
    return state().held[size_t(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return state().down[size_t(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return state().up[size_t(k)];
}
Vector2 Input::mousePosition() {
    return state().mousePosition;
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && state().mouseHeld[size_t(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && state().mouseDown[size_t(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && state().mouseUp[size_t(b)];
}
int Input::touchCount() {
    return int(state().touches.size());
}
Touch Input::GetTouch(int i) {
    auto& t = state().touches;
    // An index out of range gives a default Touch, whose phase is Began, so callers should compare
    // with touchCount() first.
    return i >= 0 && size_t(i) < t.size() ? t[size_t(i)] : Touch{};
}
Vector2 Input::stick() {
    return state().stick;
}

} // namespace engine
