#pragma once
// Persistent key-value settings (volume, coin balance, unlocked levels) in one SQLite file,
// one row per key, so that `sqlite3 settings.db "select key, value, typeof(value) from prefs"`
// shows everything. Every write is committed before the setter returns and survives the
// process being killed; checkpoints run on a background thread so that no write stalls a frame.
// Writes that belong together go in one Transaction: all of them reach the file or none.
// A damaged file is moved aside and replaced by a fresh one; if no file can be used at all the
// store keeps working in memory. A write that fails (disk full, read-only, locked) is kept in
// memory, read back from there and retried with the next write; each kind of failure is
// logged once, and once more when writes work again. Public operations are for the main
// thread only.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "engine/core/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    /// Opens or creates the database (and its directory); never throws. An empty path gives a
    /// store that lives in memory only, without the error a failed open would log.
    explicit SettingsStore(std::filesystem::path file);
    /// Makes a last attempt to save values whose write failed, then closes the file.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The stored value, or `defaultValue` when the key is missing or holds another type; a
    /// value of another type is logged once per key.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.f);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// What the key holds, read quietly (no wrong-type line).
    PrefKind KindOf(std::string_view key);

    /// Committed before returning (inside a Transaction: with it). False when the write
    /// failed: the value is then kept in memory, read back, and saved by a later write.
    bool SetInt(std::string_view key, int value);
    /// NaN cannot be stored: returns false and keeps nothing.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    /// True when the key existed and its removal was committed.
    bool DeleteKey(std::string_view key);
    void DeleteAll();

    /// Groups the writes made while it lives into one commit (BEGIN IMMEDIATE … COMMIT): all
    /// or none reach the file. Opened while another is open, it joins that one, and the
    /// outermost commits when it goes (or at Commit()). Reads inside see its writes. A failed
    /// write or commit rolls the whole group back and is reported like any failed write; its
    /// values stay in memory and are saved, still together, by a later write.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Ends this one now; for the outermost that is the commit. False when any write of
        /// the group failed so far (or the commit did).
        bool Commit();

    private:
        SettingsStore* m_store;
        bool m_ok = true;
    };
    /// The calls behind Transaction (and Prefs::Batch); every Begin needs its End.
    void BeginTransaction();
    bool EndTransaction();

    const std::filesystem::path& File() const { return m_file; }
    /// False when no file could be used and values live in memory only.
    bool IsPersistent() const { return m_persistent; }
    /// Where a damaged file found at open was moved to.
    std::optional<std::filesystem::path> MovedAside() const { return m_movedAside; }
    /// Commits made so far (a single write or a whole transaction is one); tests count them to
    /// see that writes which belong together go in one.
    std::uint64_t CommitCount() const { return m_commits; }
    /// Keys (and removals) whose write failed and that are held in memory until one succeeds.
    size_t UnsavedCount() const { return m_unsaved.values.size() + (m_unsaved.cleared ? 1 : 0); }

    /// Folds the WAL back into the database and empties it; for quiet moments (scene change,
    /// quit). Values kept in memory after a failed write are retried first.
    void Checkpoint();

    /// Runs "PRAGMA <pragma>" on the store's own connection; false (and the reason logged) when
    /// it failed. Tests make a real file fail with it: `max_page_count` fills the disk,
    /// `query_only` makes the store read-only.
    bool RunPragma(std::string_view pragma);

private:
    enum class Outcome { Ok, Damaged, Unusable };
    struct Blob {}; // a value no getter returns
    using Stored = std::variant<std::int64_t, double, std::string, Blob>;
    enum class Found { Missing, Value, Error };

    // Writes not (yet) in the file, newest last; nullopt is a removal. `cleared`: everything
    // that was there before was removed.
    struct Changes {
        bool cleared = false;
        std::map<std::string, std::optional<Stored>, std::less<>> values;
        bool Empty() const { return !cleared && values.empty(); }
        void Put(std::string_view key, std::optional<Stored> value);
        void Clear();
        void Merge(const Changes& later);
        // nullptr when these changes say nothing about the key.
        const std::optional<Stored>* Find(std::string_view key) const;
    };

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

    Found Fetch(std::string_view key, Stored& value);
    // The value, or nullopt (missing, unreadable or another type: logged once per key).
    template <class T>
    std::optional<T> Read(std::string_view key, const char* wanted, std::string_view fallback);

    bool Write(std::string_view key, std::optional<Stored> value, const char* operation);
    bool WriteClear();
    int Apply(std::string_view key, const std::optional<Stored>& value);
    int ApplyAll(const Changes& changes, std::string& failedKey);
    int Step(sqlite3_stmt* statement);
    bool BeginNow(std::string_view key, const char* operation);
    void FailTransaction(int rc, std::string_view key, const char* operation);
    bool SaveUnsaved(std::string_view key, const char* operation);
    void RollBackIfOpen();
    void ReportFailure(int rc, std::string_view key, const char* operation, const std::string& message);
    void NoteSaved();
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
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;

    // The open transaction: BEGIN runs at its first write, so an empty one costs nothing.
    int m_depth = 0;
    bool m_begun = false;
    bool m_failed = false;
    Changes m_batch;
    // Writes that failed, kept until one succeeds.
    Changes m_unsaved;
    std::uint64_t m_commits = 0;
    bool m_readFailing = false;      // the last read from the file failed (and was said)
    unsigned m_reportedFailures = 0; // bit per kind of failure said since writes last worked
    std::set<std::string, std::less<>> m_reportedTypes; // keys whose wrong type was logged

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

} // namespace engine
