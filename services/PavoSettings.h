#pragma once
// The game-box services' settings: resources/Settings/PavoSettings.asset (JSON), shared with
// the game-box server, then the environment (STONEDELVER_ + the field name in upper snake
// case, e.g. STONEDELVER_CHECK_UPDATE_URL points the game at a local server), then overrides
// set by the program or a test. Addresses, signing characters and per-title secrets live here
// and never in code; none of them is written to the log (the endpoints' host/path excepted).
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"

class PavoSettings : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "Settings/PavoSettings";

    /// The update-check endpoint (".../pavo/gave/api/ApiGameActionV2.php").
    std::string checkUpdateUrl;
    /// The gift-code endpoint (".../pavo/admincdkey/codesapi.php").
    std::string activityKeyUrl;
    /// The update token's 16-character signing constant.
    std::string updateSignKey;
    /// The update token's four punctuation characters: before, between, between, after.
    std::string updateSignChars;
    /// The gift-code token: prefix (4 characters) + ts + separator + key + suffix.
    std::string giftSignPrefix;
    std::string giftSignSeparator;
    std::string giftSignSuffix;

    /// How long a request may take to connect, and in all, before it counts as failed: the
    /// update check holds the intro overlay, so it gets the shorter wait.
    int connectTimeoutMs = 3000;
    int checkUpdateTimeoutMs = 6000;
    int activityKeyTimeoutMs = 10000;

    /// The maker's titles on the game-box site, keyed by EGameType value.
    std::map<int, std::string> pavoGameIds;
    std::map<int, std::string> pavoGameUrls;
    std::map<int, std::string> pavoForumUrls;
    /// Per-title gift-code secrets (32 lower-case hex digits). Never log them.
    std::map<int, std::string> pavoGameSecrets;

    /// The settings in force: the file (when the engine has one), the environment, overrides.
    static PavoSettings Get();
    /// Overrides one field by name for the rest of the run (a text as it is, other fields as
    /// JSON: "500"); false for an unknown name or a value the field cannot take.
    static bool SetOverride(std::string_view field, std::string value);
    static void ClearOverrides();

    static void Reflect(engine::TypeBuilder<PavoSettings>& t);
};
