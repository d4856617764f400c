/*
 * Builds the table that ties each desktop action to its keys and gamepad buttons, and converts
 * actions and bindings to and from the names used in the settings files. Loading starts from a
 * complete built-in table and reads up to two JSON files over it, so an entry that a file omits or
 * gets wrong keeps its earlier value. File reading hands its text to the JSON reader, which checks
 * each action's list in full before storing it. Problems are logged as warnings and do not stop
 * the load.
 */
#include "shell/DesktopSettings.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace {

// Indexed by the numeric value of DesktopAction, so the order must match the enum. These strings
// are also the keys accepted in the file, so renaming one makes existing files' entries unknown.
constexpr const char* kActionNames[] = {"walkLeft",  "walkRight", "press",      "action",
                                        "back",      "focusLeft", "focusRight", "focusUp",
                                        "focusDown", "focusNext", "fullScreen"};
// Catches a missing or extra name at compile time, but not two names in the wrong order.
static_assert(std::size(kActionNames) == size_t(DesktopAction::Count));

// Indexed by PadButton. The empty first name stands for None and keeps the other names aligned
// with their values.
constexpr const char* kPadNames[] = {"",
                                     "A",
                                     "B",
                                     "X",
                                     "Y",
                                     "Back",
                                     "Start",
                                     "LeftShoulder",
                                     "RightShoulder",
                                     "DPadUp",
                                     "DPadDown",
                                     "DPadLeft",
                                     "DPadRight",
                                     "StickLeft",
                                     "StickRight",
                                     "StickUp",
                                     "StickDown"};
static_assert(std::size(kPadNames) == size_t(PadButton::Count));

constexpr std::string_view kPadPrefix = "Pad.";
constexpr std::string_view kAltPrefix = "Alt+";

void Warn(const std::string& text) {
    engine::Log::Engine(engine::LogLevel::Warning, "desktop", text);
}

} // namespace

// Count and values beyond it give an empty string instead of reading past the table.
const char* DesktopSettings::ActionName(DesktopAction a) {
    return size_t(a) < size_t(DesktopAction::Count) ? kActionNames[size_t(a)] : "";
}

std::optional<DesktopAction> DesktopSettings::ActionFromName(std::string_view name) {
    for (size_t i = 0; i < size_t(DesktopAction::Count); ++i)
        if (name == kActionNames[i]) return DesktopAction(i);
    return std::nullopt;
}

const char* DesktopSettings::PadButtonName(PadButton p) {
    return size_t(p) < size_t(PadButton::Count) ? kPadNames[size_t(p)] : "";
}

// Matching is exact, prefixes included. "Pad.A" fills only the pad field, while "Alt+Return" sets
// alt and looks up "Return" as the key.
std::optional<KeyBinding> DesktopSettings::ParseBinding(std::string_view name) {
    KeyBinding b;
    if (name.starts_with(kPadPrefix)) {
        std::string_view pad = name.substr(kPadPrefix.size());
        // Starts at 1 to skip None; otherwise a bare "Pad." would match its empty name and yield a
        // binding to nothing.
        for (size_t i = 1; i < size_t(PadButton::Count); ++i)
            if (pad == kPadNames[i]) {
                b.pad = PadButton(i);
                return b;
            }
        return std::nullopt;
    }
    if (name.starts_with(kAltPrefix)) {
        b.alt = true;
        name.remove_prefix(kAltPrefix.size());
    }
    auto key = engine::KeyFromName(name);
    // A name that resolves to None is refused too, since a binding with neither key nor button
    // could not be told from an empty one.
    if (!key || *key == engine::KeyCode::None) return std::nullopt;
    b.key = *key;
    return b;
}

// The pad button wins when one is set, and key and alt are then left out of the name.
std::string DesktopSettings::BindingName(const KeyBinding& b) {
    if (b.pad != PadButton::None) return std::string(kPadPrefix) + PadButtonName(b.pad);
    return (b.alt ? std::string(kAltPrefix) : std::string()) + std::string(engine::KeyName(b.key));
}

// Compares whole bindings, alt included, so Return and Alt+Return are different. One binding may
// serve several actions: with the defaults, LeftArrow gives WalkLeft and then FocusLeft, in enum
// order.
std::vector<DesktopAction> DesktopSettings::ActionsOf(const KeyBinding& b) const {
    std::vector<DesktopAction> out;
    for (size_t i = 0; i < size_t(DesktopAction::Count); ++i)
        if (std::find(m_bindings[i].begin(), m_bindings[i].end(), b) != m_bindings[i].end())
            out.push_back(DesktopAction(i));
    return out;
}

DesktopSettings DesktopSettings::Defaults() {
    DesktopSettings s;
    auto set = [&s](DesktopAction a, std::initializer_list<const char*> names) {
        std::vector<KeyBinding> list;
        // The parse result is dereferenced unchecked, so every name in the lists below must be one
        // that ParseBinding accepts.
        for (const char* n : names)
            list.push_back(*ParseBinding(n));
        s.Set(a, std::move(list));
    };
    set(DesktopAction::WalkLeft, {"LeftArrow", "Pad.DPadLeft", "Pad.StickLeft"});
    set(DesktopAction::WalkRight, {"RightArrow", "Pad.DPadRight", "Pad.StickRight"});
    set(DesktopAction::Press, {"Space", "Return", "Pad.A", "Pad.X"});
    set(DesktopAction::Action, {"UpArrow", "W", "Pad.Y"});
    set(DesktopAction::Back, {"Escape", "Pad.B", "Pad.Start"});
    set(DesktopAction::FocusLeft, {"LeftArrow", "Pad.DPadLeft", "Pad.StickLeft"});
    set(DesktopAction::FocusRight, {"RightArrow", "Pad.DPadRight", "Pad.StickRight"});
    set(DesktopAction::FocusUp, {"UpArrow", "Pad.DPadUp", "Pad.StickUp"});
    set(DesktopAction::FocusDown, {"DownArrow", "Pad.DPadDown", "Pad.StickDown"});
    set(DesktopAction::FocusNext, {"Tab", "Pad.RightShoulder"});
    set(DesktopAction::FullScreen, {"F11", "Alt+Return"});
    return s;
}

DesktopSettings DesktopSettings::Load(const std::filesystem::path& resourceDir,
                                      const std::filesystem::path& dataDir) {
    DesktopSettings s = Defaults();
    // The order sets the precedence: the player's file is read last and so overrides the resource
    // file. Both results can be ignored because a file that is not used leaves the settings
    // unchanged.
    s.ReadFile(resourceDir / "Settings" / kFileName, false);
    if (!dataDir.empty()) s.ReadFile(dataDir / kFileName, true);
    return s;
}

bool DesktopSettings::ReadFile(const std::filesystem::path& file, bool mayBeMissing) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; a path that cannot be examined is
    // then treated as missing.
    if (!std::filesystem::exists(file, ec)) {
        if (!mayBeMissing) Warn(file.string() + ": missing; the built-in keys are used");
        return false;
    }
    std::string text, error;
    // A file that exists but cannot be read is logged even when mayBeMissing is true.
    if (!engine::ReadTextFile(file, text, error)) {
        Warn(error + "; the keys stay as they were");
        return false;
    }
    return ReadText(text, file.string());
}

// Returns true once the text is a JSON object, even if some entries were refused. Entries are
// applied one at a time, so a bad one does not undo those before it.
bool DesktopSettings::ReadText(std::string_view text, const std::string& source) {
    engine::JsonError jsonError;
    auto doc = engine::ParseJson(text, &jsonError);
    if (!doc || !doc->IsObject()) {
        // A null doc means parsing failed, and only then is the parser's message used.
        Warn(source + ": " + (doc ? std::string("not a JSON object") : jsonError.message) +
             "; the keys stay as they were");
        return false;
    }
    for (const auto& [name, value] : doc->AsObject()) {
        if (name == "runInBackground") {
            if (value.IsBool())
                runInBackground = value.AsBool();
            else
                Warn(source + ": runInBackground: expected true or false, got " + value.Dump() + "; kept");
        } else if (name == "keys") {
            if (!value.IsObject()) {
                Warn(source + ": keys: expected an object of actions; kept");
                continue;
            }
            for (const auto& [actionName, list] : value.AsObject()) {
                auto action = ActionFromName(actionName);
                if (!action) {
                    Warn(source + ": keys." + actionName + ": unknown action; ignored");
                    continue;
                }
                // Collected apart from the live table so that a list is taken whole or not at all.
                // For example, ["Space", "Foo"], with "Foo" unknown, leaves the action's previous
                // keys in place, without adding Space.
                std::vector<KeyBinding> bindings;
                std::string bad;
                if (!list.IsArray()) bad = "expected a list of key names, got " + list.Dump();
                // Stops at the first bad entry, so the warning names just that one. Alt bindings
                // are refused for every action except FullScreen.
                for (size_t i = 0; bad.empty() && list.IsArray() && i < list.AsArray().size(); ++i) {
                    const engine::Value& entry = list.AsArray()[i];
                    auto b = entry.IsString() ? ParseBinding(entry.AsString()) : std::nullopt;
                    if (!b)
                        bad = "unknown key " + entry.Dump();
                    else if (b->alt && *action != DesktopAction::FullScreen)
                        bad = "Alt+ is only for fullScreen: " + entry.Dump();
                    else
                        bindings.push_back(*b);
                }
                if (!bad.empty()) {
                    Warn(source + ": keys." + actionName + ": " + bad + "; its keys stay as they were");
                    continue;
                }
                // Replaces the action's list instead of adding to it. An empty array passes the
                // checks and leaves the action with no binding.
                Set(*action, std::move(bindings));
            }
        } else {
            Warn(source + ": " + name + ": unknown entry; ignored");
        }
    }
    return true;
}
