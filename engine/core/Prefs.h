#pragma once
// The game's player preferences: named ints, floats and strings that outlive the session.
// The engine points it at its settings store; until then (or with no data directory) a
// process-wide in-memory store is used, so game code never has to check. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

/// What a stored key holds. `Int` is an integer GetInt returns; `Other` is what no getter
/// returns (bytes, integers wider than 32 bits) written by something other than this store.
enum class PrefKind { Missing, Int, Float, Text, Other };

class Prefs {
public:
    /// The store behind every call; nullptr selects the in-memory one. Not owned.
    static void Use(SettingsStore* store);

    /// The stored value, or `defaultValue` when the key is missing or holds another type (a
    /// value of another type is logged once per key).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// What the key holds, without the wrong-type line a getter would write.
    static PrefKind KindOf(std::string_view key);

    /// Committed before returning (inside a Batch: with the batch); false when the write
    /// failed (the reason is logged once per kind, the value kept in memory and retried).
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

    /// Writes that belong together (a mission's value and its finished flag, a purchase):
    /// while a Batch lives, the writes to the store in use join one transaction, committed
    /// when the outermost Batch goes, so a killed process keeps all of them or none. A Batch
    /// opened inside another joins it.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Ends this batch now (the outermost commits); false when a write of the group or
        /// the commit failed.
        bool Commit();

    private:
        SettingsStore* m_store;
        bool m_ok = true;
    };
};

} // namespace engine
