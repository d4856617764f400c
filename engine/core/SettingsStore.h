#pragma once
// Persistent key-value settings (volume, coin balance, unlocked levels) in one SQLite file,
// one row per key, so that `sqlite3 settings.db "select key, value, typeof(value) from prefs"`
// shows everything. Every write is committed before the setter returns and survives the
// process being killed; checkpoints run on a background thread so that no write stalls a frame.
// A damaged file is moved aside and replaced by a fresh one; if no file can be used at all the
// store keeps working in memory. Public operations are for the main thread only.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    /// Opens or creates the database (and its directory); never throws. An empty path gives a
    /// store that lives in memory only, without the error a failed open would log.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The stored value, or `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.f);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    /// Committed before returning; false (and an error line naming the key) when the write failed.
    bool SetInt(std::string_view key, int value);
    /// NaN cannot be stored: returns false.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    /// True when the key existed and was removed.
    bool DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return m_file; }
    /// False when no file could be used and values live in memory only.
    bool IsPersistent() const { return m_persistent; }
    /// Where a damaged file found at open was moved to.
    std::optional<std::filesystem::path> MovedAside() const { return m_movedAside; }

    /// Folds the WAL back into the database and empties it; for quiet moments (scene change, quit).
    void Checkpoint();

private:
    enum class Outcome { Ok, Damaged, Unusable };
    enum class Found { Missing, WrongType, Value, Error };

    Outcome OpenFile(std::string& why);
    Outcome Inspect(std::string& why);
    Outcome Configure(std::string& why);
    bool MoveAside(const std::string& why);
    bool OpenInMemory();
    bool PrepareStatements();
    void Close();
    void StartCheckpointer();
    void StopCheckpointer();
    void CheckpointLoop();
    void RequestCheckpoint();
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int walPages);

    Found Lookup(std::string_view key, int wantedType);
    bool Run(sqlite3_stmt* statement, int bindResult, std::string_view key, const char* operation);
    std::string Where() const;

    std::filesystem::path m_file;
    std::optional<std::filesystem::path> m_movedAside;
    bool m_persistent = false;
    bool m_wal = false;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;

    // The checkpoint thread owns m_checkpointDb; the main thread only wakes it.
    sqlite3* m_checkpointDb = nullptr;
    std::thread m_checkpointer;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_checkpointWanted = false;
    bool m_stop = false;
    // Held for the length of one checkpoint so that Checkpoint() waits instead of failing busy.
    std::mutex m_checkpointMutex;
};

}  // namespace engine
