#pragma once
// What a desktop player expects of the keyboard and a gamepad, on top of the game's own touch
// controls: every action of the bindings table (shell/DesktopSettings.h) is turned into a
// press of an on-screen control, through the interface's pointer events as a finger would
// press it, so each control does exactly what its touch does and nothing hidden under
// another panel can be pressed.
//
//   play screen on top  walk: the walking buttons held; press: the attack control; action:
//                       the context button; back: the pause button
//   main menu on top    back: a message box asking whether to quit
//   any other panel     focus keys move a frame between its buttons; press: the focused
//                       button, or the panel's default one; back: its close button (a
//                       message box: cancel, or OK when it has only that)
//
// It also follows the window: losing the focus (or being minimised) presses pause in play and
// silences every sound until the window is back, unless runInBackground; a new screen size
// re-fits the canvas scaler, the backgrounds and the portrait places of the interface, and
// the game camera's zoom and framing. Installed by the program, headless too, so that
// scripts reach it with `key`.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "shell/DesktopSettings.h"

namespace engine {
class AudioSource;
class Component;
class GameObject;
} // namespace engine
class BasePanelUI;
class FocusFrame;

class DesktopControls : public engine::EngineSystem {
public:
    /// Pointer ids of the key presses, one per action, well away from mouse and fingers.
    static constexpr int kPointerBase = -1000;

    DesktopControls(engine::Engine& engine, DesktopSettings settings);
    ~DesktopControls() override;

    /// Adds the controls to `engine` after its event system, with the frame that marks the
    /// keyboard's focus (an object kept across scene loads).
    static DesktopControls& Install(engine::Engine& engine, DesktopSettings settings);
    /// The engine's controls; nullptr when none were installed.
    static DesktopControls* Of(engine::Engine& engine);

    const DesktopSettings& settings() const { return m_settings; }

    /// A gamepad button (or the stick past half way) went down or up.
    void SetPadButton(PadButton button, bool pressed);
    /// The window gained or lost the player's attention (focus, minimising); takes effect at
    /// the start of the next frame.
    void SetAppFocused(bool focused);
    bool appFocused() const { return m_appFocused; }
    /// Whether play should go on now: focused, or allowed to run in the background.
    bool running() const { return m_appFocused || m_settings.runInBackground; }

    /// The panel drawn over the others (shown, in draw order) that has controls of its own
    /// (a passing tip does not count); nullptr when none.
    BasePanelUI* TopPanel() const;
    /// The control the focus frame is on; nullptr when the keyboard has not moved it.
    engine::GameObject* focused() const;
    /// The focused control's rectangle on the screen (pixels, origin bottom-left).
    std::optional<engine::Rect> focusRect() const;

    void BeginFrame() override;

private:
    struct Hold {
        engine::Ref<engine::GameObject> target;
        engine::Vector2 at;
        bool active = false;
    };

    bool ActionHeld(DesktopAction a) const;
    bool ActionWentDown(DesktopAction a) const;
    /// Keys a focused text field takes as typing are not actions meanwhile.
    bool KeyUsable(engine::KeyCode k) const;

    void FollowScreenSize();
    void FollowAppFocus();
    void HandleActions();
    void HandlePlay(BasePanelUI& play);
    void HandlePanel(BasePanelUI& panel);
    void AskToQuit();

    /// Presses `target` for as long as the action is held (pointer down now, up on release).
    void StartHold(DesktopAction a, engine::GameObject* target);
    void EndHold(DesktopAction a, bool click);
    void EndAllHolds();
    void HoldWhileHeld(DesktopAction a, engine::GameObject* target);

    /// The pressable controls of a panel (buttons and press handlers that a pointer at their
    /// centre reaches), in scene order.
    std::vector<engine::GameObject*> Pressables(BasePanelUI& panel) const;
    engine::GameObject* DefaultControl(BasePanelUI& panel,
                                       const std::vector<engine::GameObject*>& pressables) const;
    void MoveFocus(BasePanelUI& panel, DesktopAction a);

    engine::Engine& m_engine;
    DesktopSettings m_settings;
    std::array<bool, size_t(PadButton::Count)> m_pad{};
    std::array<bool, size_t(PadButton::Count)> m_padDown{};
    std::array<Hold, size_t(DesktopAction::Count)> m_holds{};
    std::array<bool, size_t(DesktopAction::Count)> m_wasHeld{};

    engine::Ref<engine::Component> m_topPanel; // the panel the focus belongs to
    engine::Ref<engine::GameObject> m_focus;
    engine::Ref<FocusFrame> m_frame;
    engine::Vector2 m_lastMouse;

    bool m_appFocused = true;
    bool m_appFocusChanged = false;
    std::vector<engine::Ref<engine::AudioSource>> m_silenced;
    int m_screenWidth = 0, m_screenHeight = 0;
};
