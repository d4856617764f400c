#pragma once
// The game's player preferences: named ints, floats and strings that outlive the session.
// The engine points it at its settings store; until then (or with no data directory) a
// process-wide in-memory store is used, so game code never has to check. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class Prefs {
public:
    /// The store behind every call; nullptr selects the in-memory one. Not owned.
    static void Use(SettingsStore* store);

    /// The stored value, or `defaultValue` when the key is missing or holds another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    /// Committed before returning; false when the write failed (the reason is logged).
    static bool SetInt(std::string_view key, int value);
    /// NaN cannot be stored: returns false.
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    /// True when the key existed and was removed.
    static bool DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Does nothing: every Set is already on disk when it returns. Kept so that code written
    /// for save-on-demand preferences stays correct.
    static void Save() {}
};

}  // namespace engine
