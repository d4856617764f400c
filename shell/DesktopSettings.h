#pragma once
// The desktop player's settings: which keys and gamepad buttons do what, and whether the game
// runs on while its window is in the background. resources/Settings/Desktop.asset holds them;
// a Desktop.asset in the data folder (the player's own copy) replaces entries by name. A file
// that is missing, unreadable or not JSON leaves what was there before, and an entry naming
// an unknown action, key or button keeps its value; each is one logged line naming the file
// and the entry.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

/// What a desktop player can do with a key. The game's own walking keys (A, D) and the
/// debug keys are not in the table: they keep doing what they do.
enum class DesktopAction {
    WalkLeft,  // play: the left walking button held
    WalkRight, // play: the right walking button held
    Press,     // play: strike; elsewhere: press the focused (or the panel's default) button
    Action,    // play: the context button (shop, missions)
    Back,      // play: pause; menu: ask whether to quit; elsewhere: close the top panel
    FocusLeft, // move the focus between a panel's buttons
    FocusRight,
    FocusUp,
    FocusDown,
    FocusNext,  // the next button in the panel's order, round
    FullScreen, // the window's full-screen switch
    Count
};

enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    // The left stick pushed past half way.
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
    Count
};

/// One key (with the Alt modifier, used by the window's own actions) or one gamepad button.
struct KeyBinding {
    engine::KeyCode key = engine::KeyCode::None;
    PadButton pad = PadButton::None;
    bool alt = false;

    bool operator==(const KeyBinding&) const = default;
};

class DesktopSettings {
public:
    static constexpr const char* kFileName = "Desktop.asset";

    /// Keep running (and sounding) while the window has no focus or is minimised.
    bool runInBackground = false;

    /// The built-in table, used when no file says otherwise.
    static DesktopSettings Defaults();
    /// The defaults, then resources/Settings/Desktop.asset, then `dataDir`/Desktop.asset
    /// (silently absent when the player has none; empty `dataDir`: not looked for).
    static DesktopSettings Load(const std::filesystem::path& resourceDir,
                                const std::filesystem::path& dataDir);
    /// Reads one file over these settings (see the header comment for what bad input gets).
    /// A missing file is logged unless `mayBeMissing`. False when the file was not used at all.
    bool ReadFile(const std::filesystem::path& file, bool mayBeMissing);
    /// Reads JSON text over these settings; `source` names it in logged lines.
    bool ReadText(std::string_view text, const std::string& source);

    const std::vector<KeyBinding>& Of(DesktopAction a) const { return m_bindings[size_t(a)]; }
    void Set(DesktopAction a, std::vector<KeyBinding> b) { m_bindings[size_t(a)] = std::move(b); }
    /// The actions a binding belongs to.
    std::vector<DesktopAction> ActionsOf(const KeyBinding& b) const;

    /// "LeftArrow", "Alt+Return", "Pad.A"; nullopt for anything else.
    static std::optional<KeyBinding> ParseBinding(std::string_view name);
    static std::string BindingName(const KeyBinding& b);
    /// The action's name in the file ("walkLeft", "fullScreen").
    static const char* ActionName(DesktopAction a);
    static std::optional<DesktopAction> ActionFromName(std::string_view name);
    static const char* PadButtonName(PadButton p);

private:
    std::array<std::vector<KeyBinding>, size_t(DesktopAction::Count)> m_bindings;
};
