// The desktop bindings table: the shipped file, the player's own copy over it, and what a
// missing, unreadable or wrong file or entry gets (the keys as they were, a line naming the
// file and the entry).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shell/DesktopSettings.h"
#include "tests/support/TempDataDir.h"

namespace {

using engine::KeyCode;

// Sets only the key and the Alt flag; the pad field keeps the default of KeyBinding, just as Pad()
// below leaves the key at its default.
KeyBinding Key(KeyCode k, bool alt = false) {
    return KeyBinding{.key = k, .alt = alt};
}
KeyBinding Pad(PadButton p) {
    return KeyBinding{.pad = p};
}

TEST(DesktopSettings, BindingNamesReadAndPrintBothWays) {
    struct Case {
        const char* name;
        // An empty optional marks a name that must not parse, such as "Alt+" with no key after it
        // or "Pad." with no button.
        std::optional<KeyBinding> binding;
    } cases[] = {
        {"LeftArrow", Key(KeyCode::LeftArrow)},
        {"Space", Key(KeyCode::Space)},
        {"F11", Key(KeyCode::F11)},
        {"Alt+Return", Key(KeyCode::Return, true)},
        {"Pad.A", Pad(PadButton::A)},
        {"Pad.StickLeft", Pad(PadButton::StickLeft)},
        {"Pad.DPadDown", Pad(PadButton::DPadDown)},
        {"Banana", std::nullopt},
        {"Pad.Z", std::nullopt},
        {"Alt+", std::nullopt},
        {"", std::nullopt},
        {"Pad.", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopSettings::ParseBinding(c.name), c.binding) << c.name;
        // An empty optional must not be dereferenced, and a rejected name has nothing to print.
        // For the others the printed form must match the spelling exactly: "Alt+Return" parses to
        // Return with alt set and prints as "Alt+Return" again.
        if (c.binding) {
            EXPECT_EQ(DesktopSettings::BindingName(*c.binding), c.name);
        }
    }
}

TEST(DesktopSettings, TheShippedFileIsTheBuiltInTableAndReadsWithoutAComplaint) {
    // The capture has to exist before Load(), because the lines it should hold are written during
    // that call. It still receives lines while the console is switched off.
    engine::LogCapture log;
    engine::Log::SetConsole(false);
    // The player's folder is left empty, so the result rests on the shipped file alone.
    DesktopSettings s = DesktopSettings::Load(STONEDELVER_RESOURCE_DIR, {});
    engine::Log::SetConsole(true);
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not reached on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const DesktopSettings builtIn = DesktopSettings::Defaults();
    // Walks the actions as integers, which relies on their values running from 0 without gaps and
    // on Count coming last.
    for (int a = 0; a < int(DesktopAction::Count); ++a)
        EXPECT_EQ(s.Of(DesktopAction(a)), builtIn.Of(DesktopAction(a)))
            << DesktopSettings::ActionName(DesktopAction(a));
    EXPECT_FALSE(s.runInBackground);
    // The game's own keys stay out of the table.
    EXPECT_TRUE(s.ActionsOf(Key(KeyCode::A)).empty());
    EXPECT_TRUE(s.ActionsOf(Key(KeyCode::D)).empty());
    auto back = s.ActionsOf(Key(KeyCode::Escape));
    // Compares the whole list: Escape must belong to Back and to no other action.
    EXPECT_EQ(back, std::vector<DesktopAction>{DesktopAction::Back});
}

TEST(DesktopSettings, ThePlayersFileReplacesTheEntriesItNames) {
    testsupport::TempDataDir data{"desktop"};
    // The // line inside the JSON is part of the test: the reader has to accept it.
    data.Write(DesktopSettings::kFileName, R"({
        // mine
        "runInBackground": true,
        "keys": {"press": ["K", "Pad.B"], "back": []}
    })");
    DesktopSettings s = DesktopSettings::Load(STONEDELVER_RESOURCE_DIR, data.path);
    EXPECT_TRUE(s.runInBackground);
    // The player's list takes the place of the earlier one instead of being added to it, and keeps
    // the order in which it is written.
    EXPECT_EQ(s.Of(DesktopAction::Press), (std::vector{Key(KeyCode::K), Pad(PadButton::B)}));
    EXPECT_TRUE(s.Of(DesktopAction::Back).empty()) << "an empty list unbinds";
    // An action the player's file does not name keeps its keys from the layer below.
    EXPECT_EQ(s.Of(DesktopAction::WalkLeft), DesktopSettings::Defaults().Of(DesktopAction::WalkLeft));
}

TEST(DesktopSettings, BadInputKeepsTheKeysAndIsLoggedWithTheFileAndTheEntry) {
    struct Case {
        const char* what;
        const char* text; // nullptr: no file at all
        const char* logged;
    } cases[] = {
        {"not JSON", "{ keys: ", "Desktop.asset"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"unknown key", R"({"keys": {"press": ["Space", "Banana"]}})", "keys.press: unknown key \"Banana\""},
        {"unknown action", R"({"keys": {"jump": ["Space"]}})", "keys.jump: unknown action"},
        {"not a list", R"({"keys": {"press": "Space"}})", "keys.press: expected a list"},
        {"Alt outside full screen", R"({"keys": {"press": ["Alt+K"]}})",
         "keys.press: Alt+ is only for fullScreen"},
        {"bad switch", R"({"runInBackground": "yes"})", "runInBackground: expected true or false"},
        {"unknown entry", R"({"keyz": {}})", "keyz: unknown entry"},
    };
    // Each row gets its own folder, log capture and default table, so no key or log line carries
    // over from the row before.
    for (const Case& c : cases) {
        testsupport::TempDataDir data{"desktop"};
        const auto file = data.Write(DesktopSettings::kFileName, c.text);
        engine::LogCapture log;
        engine::Log::SetConsole(false);
        DesktopSettings s = DesktopSettings::Defaults();
        s.ReadFile(file, true);
        engine::Log::SetConsole(true);
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(log.Contains(file.string())) << c.what << ": the line names the file";
        // The "unknown key" row also lists the valid name Space, and still the default list must
        // be intact: one bad name rejects the whole list, not just itself.
        EXPECT_EQ(s.Of(DesktopAction::Press), DesktopSettings::Defaults().Of(DesktopAction::Press)) << c.what;
        EXPECT_FALSE(s.runInBackground) << c.what;
    }
}

TEST(DesktopSettings, AMissingShippedFileLeavesTheBuiltInKeysAndSaysSo) {
    testsupport::TempDataDir resources{"desktop-res"};
    testsupport::TempDataDir data{"desktop"};
    engine::LogCapture log;
    engine::Log::SetConsole(false);
    DesktopSettings s = DesktopSettings::Load(resources.path, data.path);
    engine::Log::SetConsole(true);
    EXPECT_TRUE(log.Contains("Desktop.asset: missing")) << "the shipped file";
    // Both folders lack the file, yet exactly one line may mention it, so the player's side has to
    // stay silent.
    EXPECT_EQ(log.Count("Desktop.asset"), 1u) << "the player's own file may be absent";
    EXPECT_EQ(s.Of(DesktopAction::FullScreen), DesktopSettings::Defaults().Of(DesktopAction::FullScreen));
}

TEST(DesktopSettings, AnUnreadableFileKeepsTheKeys) {
    testsupport::TempDataDir data{"desktop"};
    // A folder at the file's path exists but cannot be read as a file, which gives a read failure
    // without depending on access rights.
    std::filesystem::create_directories(data.path / DesktopSettings::kFileName); // a folder, not a file
    engine::LogCapture log;
    engine::Log::SetConsole(false);
    DesktopSettings s = DesktopSettings::Defaults();
    EXPECT_FALSE(s.ReadFile(data.path / DesktopSettings::kFileName, true));
    engine::Log::SetConsole(true);
    EXPECT_TRUE(log.Contains(DesktopSettings::kFileName));
    EXPECT_EQ(s.Of(DesktopAction::Press), DesktopSettings::Defaults().Of(DesktopAction::Press));
}

} // namespace
