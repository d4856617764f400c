#pragma once
// The per-build values of the application object and the boot scene, as settings:
// resources/Settings/BuildSettings.asset (JSON, one field per value), then the environment
// (STONEDELVER_ + the field name in upper snake case, e.g. STONEDELVER_BOOT=movie), then
// overrides set by the program or a test. A missing or refused file leaves the defaults below,
// which are the application object's own "nothing set" values (no title, channel None).
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"
#include "shell/EChannelType.h"
#include "shell/EGameType.h"

class BuildSettings : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "Settings/BuildSettings";

    /// Whether the game logs at all once Main has started.
    bool isDebug = false;
    /// The version label; Main appends the channel suffix to it.
    std::string showVersion;
    /// The Android package name; its Android-side class is identifier + ".App".
    std::string identifier;
    /// The numeric version the game-box update check compares.
    int curVersion = 0;
    EGameType gameType = EGameType::None;
    /// The channel of a build that does not run on Android; `--channel NAME` replaces it.
    EChannelType channelType = EChannelType::None;
    /// What leads from the boot scene into the game: "logo", "movie" or "pavo".
    std::string boot = "logo";
    /// The age-suitability note; only the title with the value 21 has one.
    std::string ageTipUrl;

    /// The settings in force: the file (when an engine is current), the environment, overrides.
    static BuildSettings Get();
    /// Overrides one field by name for the rest of the run (the text as a field value or as
    /// JSON: "true", "3", "TapTap"); false for an unknown name or a value the field cannot take.
    static bool SetOverride(std::string_view field, std::string value);
    static void ClearOverrides();

    static void Reflect(engine::TypeBuilder<BuildSettings>& t);
};
