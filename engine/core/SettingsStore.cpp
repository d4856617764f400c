/*
 * Keeps typed key-value settings in a SQLite file, or in memory when the file cannot be used.
 * Reads look at the open transaction's batch first, then at values an earlier failure left
 * unsaved, then at the database. A write that fails stays in m_unsaved, still readable, and is
 * retried with the next write, transaction or Checkpoint call. In WAL mode a second connection on
 * its own thread copies the log back into the file; m_wakeMutex guards its wake-up flags and
 * m_checkpointMutex keeps checkpoints from overlapping. That thread is joined before the main
 * connection closes.
 */
#include "engine/core/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <strings.h>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {
namespace fs = std::filesystem;

namespace {

// ~1 MB of WAL with 4 KB pages: small enough that a checkpoint is quick, large enough
// that it runs rarely (every few hundred writes).
constexpr int kWalPagesBeforeCheckpoint = 256;
// Only another process holding the write lock makes the main connection wait; a short wait
// rides out a brief lock without stalling frames for long.
constexpr int kMainBusyMs = 100;
// Given to the second connection, whose checkpoints run on their own thread; its first query, in
// StartCheckpointer, still waits on the caller's.
constexpr int kCheckpointBusyMs = 5000;

// Inspect compares existing files with exactly this layout. Change a column here and there
// together, or files written by this store would be taken for damaged.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// A statement that was stepped but not reset refuses new bindings and can hold its read
// transaction open, so each early return must reset it too.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        if (statement) sqlite3_reset(statement);
    }
};

// Only these mean the bytes themselves are wrong; anything else (locked, read-only, I/O)
// may pass, so such a file is left where it is.
bool MeansDamaged(int rc) {
    // The connection reports extended codes, whose low byte is the primary one: a read error of
    // 266 gives 10, an I/O error, and so does not count as damage.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// SQLITE_STATIC means that SQLite keeps the pointer without copying, so the text must live until
// the statement has been stepped. The explicit length keeps zero bytes inside the text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A default-constructed view has no data pointer, which SQLite would bind as NULL.
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Rows are discarded, and `sql` may hold several statements separated by semicolons. `why` is
// written only on failure.
int Exec(sqlite3* db, const char* sql, std::string& why) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) why = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
    return rc;
}

// Runs a one-row query; `text` receives the first column of the first row.
int QueryText(sqlite3* db, const char* sql, std::string& text, std::string& why) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            // The column's memory belongs to the statement, so it is copied before the finalize
            // below.
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = p ? p : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row is a success with empty text; Inspect relies on this to see that the prefs
            // table does not exist yet.
            text.clear();
            rc = SQLITE_OK;
        }
    }
    // The message is read before finalizing, while it still belongs to the failed step.
    if (rc != SQLITE_OK) why = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rc;
}

// Looks at the link itself, so a symbolic link whose target is missing still counts as a name in
// use.
bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Appends to the file name itself: "settings.db" with "-wal" gives "settings.db-wal", where the /
// operator would give a path below it.
fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

} // namespace

// Tries the file, then one fresh file if the first is damaged, then memory. A file that is merely
// unusable, such as a locked or read-only one, stays in place.
SettingsStore::SettingsStore(fs::path file)
    : m_file(std::move(file)) {
    if (m_file.empty()) {
        OpenInMemory();
        return;
    }
    std::string why;
    Outcome outcome = OpenFile(why);
    if (outcome == Outcome::Damaged) {
        // The connection has to let go of the file before it is renamed. Closing does not
        // checkpoint at this point, so the WAL is still there to move along.
        Close();
        if (MoveAside(why)) {
            outcome = OpenFile(why);
            // A brand-new file that looks damaged is not worth a second move.
            if (outcome == Outcome::Damaged) outcome = Outcome::Unusable;
        } else {
            outcome = Outcome::Unusable;
            why = "it is damaged and could not be moved aside";
        }
    }
    if (outcome == Outcome::Ok) {
        m_persistent = true;
        if (m_wal) StartCheckpointer();
        return;
    }
    // A failed OpenFile can leave a connection and statements behind; they must go before
    // OpenInMemory overwrites m_db.
    Close();
    Log::EngineF(LogLevel::Error, "settings",
                 "cannot use settings file {}: {}; settings are kept in memory and lost at exit",
                 m_file.string(), why);
    OpenInMemory();
}

SettingsStore::~SettingsStore() {
    // Joined first, so that no checkpoint runs beside the closing steps. Later commits may still
    // set m_checkpointWanted through the hook, which has no effect without the thread.
    StopCheckpointer();
    if (m_depth > 0) {
        Log::Engine(LogLevel::Error, "settings",
                    "the store closed inside a transaction; its writes are committed");
        // Collapses any nesting: at depth 3, one EndTransaction call now reaches 0 and commits,
        // where it would otherwise only step down to 2.
        m_depth = 1;
        EndTransaction();
    }
    // Also makes the last attempt to save what is in m_unsaved, so the count logged below is what
    // is really lost.
    Checkpoint();
    if (!m_unsaved.Empty())
        Log::EngineF(LogLevel::Error, "settings",
                     "settings store: {} kept {} could not be saved to {} and {} lost", UnsavedCount(),
                     UnsavedCount() == 1 ? "value" : "values", Where(), UnsavedCount() == 1 ? "is" : "are");
    Close();
}

// On any outcome but Ok, the connection may still be open and `why` holds the reason; the
// constructor closes it.
SettingsStore::Outcome SettingsStore::OpenFile(std::string& why) {
    std::error_code ec;
    fs::path parent = m_file.parent_path();
    // The parent is empty for a bare file name, which needs no directory.
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            why = fmt::format("cannot create directory {}: {}", parent.string(), ec.message());
            return Outcome::Unusable;
        }
    }
    int rc = sqlite3_open_v2(m_file.c_str(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands back a connection, which carries the better message
        // and must be closed like a good one.
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return Outcome::Unusable;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // SQLite quietly falls back to read-only access when the file is write-protected, so a
    // successful open does not prove that writes can work.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        why = "the file is read-only";
        return Outcome::Unusable;
    }
    sqlite3_busy_timeout(m_db, kMainBusyMs);
    // Closing a WAL database checkpoints it; a file about to be moved aside must keep its bytes.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Inspect must come before Configure, which changes the file by switching the journal mode and
    // creating the table.
    Outcome outcome = Inspect(why);
    if (outcome != Outcome::Ok) return outcome;
    outcome = Configure(why);
    if (outcome != Outcome::Ok) return outcome;
    // The file is accepted, so closing may checkpoint again.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Outcome::Ok;
}

// Read-only checks, so that a file found damaged here is moved aside byte for byte.
SettingsStore::Outcome SettingsStore::Inspect(std::string& why) {
    std::string result;
    // The check stops at the first problem and yields the single row "ok" when there is none.
    int rc = QueryText(m_db, "PRAGMA quick_check(1)", result, why);
    if (rc != SQLITE_OK) return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    if (result != "ok") {
        why = "integrity check failed: " + result;
        return Outcome::Damaged;
    }

    std::string type;
    // Table names ignore case in SQLite, so a "Prefs" table would also satisfy the CREATE TABLE IF
    // NOT EXISTS in Configure and has to be checked here.
    rc = QueryText(m_db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", type, why);
    if (rc != SQLITE_OK) return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    // A new or empty file has no such table; Configure creates it.
    if (type.empty()) return Outcome::Ok;
    if (type != "table") {
        why = "'prefs' is a " + type + ", not a table";
        return Outcome::Damaged;
    }

    // Our statements need exactly (key TEXT primary key, value without affinity): a column
    // with affinity would turn a stored int into text and break typed reads.
    sqlite3_stmt* columns = nullptr;
    rc = sqlite3_prepare_v2(m_db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1, &columns,
                            nullptr);
    int count = 0;
    bool matches = rc == SQLITE_OK;
    while (matches && (rc = sqlite3_step(columns)) == SQLITE_ROW) {
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
        auto declared = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
        int pk = sqlite3_column_int(columns, 2);
        const char* wantName = count == 0 ? "key" : "value";
        const char* wantType = count == 0 ? "TEXT" : "";
        // Row 0 must be key, TEXT, pk 1 and row 1 value, no type, pk 0. A third column fails on
        // count < 2, and a value column declared INTEGER fails on its type.
        matches = count < 2 && name && declared && strcasecmp(name, wantName) == 0 &&
                  strcasecmp(declared, wantType) == 0 && pk == (count == 0 ? 1 : 0);
        ++count;
    }
    // SQLITE_ROW here means that the loop stopped at a mismatch, which is judged below; any other
    // code but DONE is a real error from preparing or stepping.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(m_db);
        sqlite3_finalize(columns);
        return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    }
    sqlite3_finalize(columns);
    // The count catches a table with the key column alone, whose one row matches.
    if (!matches || count != 2) {
        why = "the prefs table has an unexpected layout";
        return Outcome::Damaged;
    }
    return Outcome::Ok;
}

SettingsStore::Outcome SettingsStore::Configure(std::string& why) {
    std::string mode;
    int rc = QueryText(m_db, "PRAGMA journal_mode=WAL", mode, why);
    if (rc != SQLITE_OK) return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    // SQLite answers with the mode now in effect. A refused switch is no error, just a different
    // word than "wal".
    m_wal = mode == "wal";
    if (m_wal) {
        // A WAL commit survives the process dying without an fsync; only power loss can
        // take the last commits. The order matters: the pragma would replace our hook.
        if ((rc = Exec(m_db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", why)) != SQLITE_OK)
            return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
        // SQLite calls this after each commit with the WAL's size in pages. `this` is handed over
        // as a raw pointer, so the store must stay at its address while the connection is open.
        sqlite3_wal_hook(m_db, &SettingsStore::OnWalCommit, this);
    } else {
        // Some file systems cannot share memory between processes; a rollback journal then
        // needs full syncs to keep every write.
        Log::EngineF(LogLevel::Warning, "settings", "{}: WAL unavailable, using journal mode '{}'",
                     m_file.string(), mode);
        if ((rc = Exec(m_db, "PRAGMA synchronous=FULL", why)) != SQLITE_OK)
            return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    }
    if ((rc = Exec(m_db, kSchema, why)) != SQLITE_OK)
        return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    // Preparing compiles against the prefs table, so the schema has to exist by now.
    if (!PrepareStatements()) {
        why = sqlite3_errmsg(m_db);
        return Outcome::Unusable;
    }
    return Outcome::Ok;
}

// Renames the database with its WAL and shared-memory files under one new stem, so that they still
// belong together when the moved copy is opened.
bool SettingsStore::MoveAside(const std::string& why) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);

    fs::path base = WithSuffix(m_file, ".damaged-");
    base += stamp;
    fs::path aside = base;
    // The stamp counts whole seconds, so two moves can collide. With stamp S the names tried are
    // settings.db.damaged-S, then the same with -2, -3 and so on, until the name and both of its
    // companions are free.
    for (int n = 2; Taken(aside) || Taken(WithSuffix(aside, "-wal")) || Taken(WithSuffix(aside, "-shm")); ++n)
        aside = WithSuffix(base, fmt::format("-{}", n).c_str());

    // The WAL goes first: a stale WAL left next to a fresh file would be replayed into it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        fs::path from = WithSuffix(m_file, suffix);
        // The companion files often do not exist, which is no failure.
        if (!Taken(from)) continue;
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) {
            Log::EngineF(LogLevel::Error, "settings",
                         "settings file {} is damaged ({}) but could not be moved to {}: {}", m_file.string(),
                         why, aside.string(), ec.message());
            return false;
        }
    }
    m_movedAside = aside;
    Log::EngineF(LogLevel::Error, "settings",
                 "settings file {} is damaged ({}); moved it to {} and started a fresh one", m_file.string(),
                 why, aside.string());
    return true;
}

// Uses the same schema and statements as a file, so the other methods need no special case. If
// even this fails, the statements stay null: reads yield defaults and writes are refused.
bool SettingsStore::OpenInMemory() {
    m_persistent = false;
    m_wal = false;
    std::string why;
    int rc = sqlite3_open_v2(":memory:", &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && Exec(m_db, kSchema, why) == SQLITE_OK && PrepareStatements()) return true;
    Log::EngineF(LogLevel::Error, "settings", "cannot create an in-memory settings store: {}",
                 m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    Close();
    return false;
}

// Stops at the first statement that fails to compile; those already prepared are left for Close to
// finalize.
bool SettingsStore::PrepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a lock held by another process shows up
    // before any change is made instead of halfway through.
    return prepare("SELECT value FROM prefs WHERE key = ?1", &m_get) &&
           prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &m_set) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &m_delete) &&
           prepare("DELETE FROM prefs", &m_deleteAll) && prepare("BEGIN IMMEDIATE", &m_begin) &&
           prepare("COMMIT", &m_commit) && prepare("ROLLBACK", &m_rollback);
}

// Statements go first, because sqlite3_close refuses a connection that still has some. Finalizing
// or closing null does nothing, so this also works on a half-opened store.
void SettingsStore::Close() {
    for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete, &m_deleteAll, &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

// The thread needs a connection of its own, since NOMUTEX connections must not be used by two
// threads at once. If the connection or the thread fails, SQLite's automatic checkpoint replaces
// the OnWalCommit hook, so nothing asks for the missing thread.
void SettingsStore::StartCheckpointer() {
    int rc = sqlite3_open_v2(m_file.c_str(), &m_checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_checkpointDb, kCheckpointBusyMs);
        // Reading the header once attaches this connection to the WAL.
        std::string ignored;
        rc = QueryText(m_checkpointDb, "PRAGMA schema_version", ignored, why);
    } else {
        why = m_checkpointDb ? sqlite3_errmsg(m_checkpointDb) : sqlite3_errstr(rc);
    }
    if (rc == SQLITE_OK) {
        try {
            m_checkpointer = std::thread(&SettingsStore::CheckpointLoop, this);
            return;
        } catch (const std::system_error& e) {
            why = e.what();
        }
    }
    // CheckpointLoop closes this connection at its end, but it did not run here.
    sqlite3_close(m_checkpointDb);
    m_checkpointDb = nullptr;
    // Without the thread, checkpoints run inside commits: an occasional slow write beats a WAL
    // that grows for the whole session.
    sqlite3_wal_autocheckpoint(m_db, 1000);
    Log::EngineF(LogLevel::Warning, "settings", "{}: no background checkpoints ({})", m_file.string(), why);
}

void SettingsStore::StopCheckpointer() {
    if (!m_checkpointer.joinable()) return;
    {
        std::lock_guard lock(m_wakeMutex);
        // Set under the mutex, or the loop could test the flag, miss the notification and then
        // sleep forever. A checkpoint still wanted at this point is dropped.
        m_stop = true;
    }
    m_wake.notify_one();
    m_checkpointer.join();
}

void SettingsStore::CheckpointLoop() {
    bool checkpointFailing = false;
    std::unique_lock lock(m_wakeMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_checkpointWanted; });
        if (m_stop) break;
        // Cleared before the work starts, so that a commit made during the checkpoint can ask for
        // another.
        m_checkpointWanted = false;
        // RequestCheckpoint takes this mutex inside a commit; holding it during disk work would
        // stall the writer.
        lock.unlock();
        {
            std::lock_guard running(m_checkpointMutex);
            // Passive: never blocks the main connection's writes.
            int rc = sqlite3_wal_checkpoint_v2(m_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                               nullptr);
            // Said when it starts failing and when it works again, not at every attempt.
            bool failed = rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY;
            // Busy counts as neither failure nor success: after an I/O error has been logged, a
            // busy attempt changes nothing, and the next successful one logs the recovery.
            if (failed && !checkpointFailing)
                Log::EngineF(LogLevel::Warning, "settings", "{}: background checkpoint failed: {}",
                             m_file.string(), sqlite3_errmsg(m_checkpointDb));
            else if (!failed && rc == SQLITE_OK && checkpointFailing)
                Log::EngineF(LogLevel::Info, "settings", "{}: background checkpoints work again",
                             m_file.string());
            if (rc == SQLITE_OK || failed) checkpointFailing = failed;
        }
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(m_checkpointDb);
    m_checkpointDb = nullptr;
}

void SettingsStore::RequestCheckpoint() {
    {
        std::lock_guard lock(m_wakeMutex);
        // One pending request is enough. The thread has already been notified and will see the
        // whole WAL when it runs.
        if (m_checkpointWanted) return;
        m_checkpointWanted = true;
    }
    m_wake.notify_one();
}

// From 256 pages on, each commit asks again until the WAL starts over. Another return value than
// SQLITE_OK would make the commit's statement report an error although the data is committed.
int SettingsStore::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
    if (walPages >= kWalPagesBeforeCheckpoint) static_cast<SettingsStore*>(self)->RequestCheckpoint();
    return SQLITE_OK;
}

void SettingsStore::Checkpoint() {
    // A quiet moment is a good one to try again what a failed write left in memory.
    if (m_set && m_depth == 0 && !m_unsaved.Empty()) {
        // The name serves only the failure message; "*" stands for the whole store when just a
        // clear is waiting.
        std::string first = m_unsaved.values.empty() ? "*" : m_unsaved.values.begin()->first;
        SaveUnsaved(first, "store");
    }
    // A connection cannot checkpoint inside its own transaction, and without WAL there is nothing
    // to copy back.
    if (!m_db || !m_wal || m_depth > 0) return;
    // Waits for a background checkpoint in progress; otherwise the two connections would find each
    // other busy. Truncating then leaves a WAL of zero bytes.
    std::lock_guard running(m_checkpointMutex);
    int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::EngineF(LogLevel::Warning, "settings", "{}: checkpoint failed: {}", m_file.string(),
                     sqlite3_errmsg(m_db));
}

std::string SettingsStore::Where() const {
    return m_persistent ? m_file.string() : std::string("memory");
}

// ---------------------------------------------------------------------------------------
// Pending changes

void SettingsStore::Changes::Put(std::string_view key, std::optional<Stored> value) {
    // An empty value records a deletion. It is kept as an entry, because it has to hide an older
    // value of the key in the layers below.
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

// The flag says that everything older is gone, so values collected so far are pointless. Those put
// afterwards apply on top of the clear.
void SettingsStore::Changes::Clear() {
    cleared = true;
    values.clear();
}

// With {a=1, b=2} here and a later set that is cleared and holds {b=3}, the result is cleared with
// {b=3}: a is gone and b has its newest value.
void SettingsStore::Changes::Merge(const Changes& later) {
    if (later.cleared) Clear();
    for (const auto& [key, value] : later.values)
        Put(key, value);
}

const std::optional<SettingsStore::Stored>* SettingsStore::Changes::Find(std::string_view key) const {
    // Three answers are possible: null means this layer knows nothing and an older one must be
    // asked, a pointer to an empty optional means deleted, and otherwise it points to the value.
    // Being static, `removed` outlives the call.
    static const std::optional<Stored> removed;
    if (auto it = values.find(key); it != values.end()) return &it->second;
    return cleared ? &removed : nullptr;
}

// ---------------------------------------------------------------------------------------
// Reads

SettingsStore::Found SettingsStore::Fetch(std::string_view key, Stored& value) {
    // Newest first: the open transaction, then what failed to reach the file, then the file.
    for (const Changes* layer : {m_depth > 0 ? &m_batch : nullptr, &m_unsaved}) {
        if (!layer) continue;
        if (const std::optional<Stored>* found = layer->Find(key)) {
            // A deletion ends the search, even though the file may still hold the old value.
            if (!*found) return Found::Missing;
            value = **found;
            return Found::Value;
        }
    }
    if (!m_get) return Found::Error;
    ResetOnExit reset{m_get};
    int rc = BindText(m_get, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(m_get);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // Once until a read works again: a failing disk must not write a line per lookup.
        if (!m_readFailing)
            Log::EngineF(LogLevel::Error, "settings", "could not read '{}' from {}: {}; the default is used",
                         key, Where(), sqlite3_errmsg(m_db));
        m_readFailing = true;
        return Found::Error;
    }
    m_readFailing = false;
    if (rc == SQLITE_DONE) return Found::Missing;
    switch (sqlite3_column_type(m_get, 0)) {
    case SQLITE_INTEGER:
        value = std::int64_t(sqlite3_column_int64(m_get, 0));
        break;
    case SQLITE_FLOAT:
        value = sqlite3_column_double(m_get, 0);
        break;
    case SQLITE_TEXT: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_get, 0));
        // The length is asked for after the text, as SQLite may convert the value first, and it
        // keeps zero bytes inside the text.
        value = text ? std::string(text, size_t(sqlite3_column_bytes(m_get, 0))) : std::string();
        break;
    }
    default:
        // NULL and raw bytes have no getter; an empty Blob is enough for KindOf and Read to see
        // the mismatch.
        value = Blob{};
        break;
    }
    return Found::Value;
}

namespace {

// SQLite integers have 64 bits, so an edited file may hold 2147483648, one more than an int can
// take.
bool FitsInt(std::int64_t v) {
    return v >= INT_MIN && v <= INT_MAX;
}

} // namespace

// A failed read also yields Missing, so Missing does not prove that the key is absent.
PrefKind SettingsStore::KindOf(std::string_view key) {
    Stored value;
    if (Fetch(key, value) != Found::Value) return PrefKind::Missing;
    if (auto* i = std::get_if<std::int64_t>(&value)) return FitsInt(*i) ? PrefKind::Int : PrefKind::Other;
    if (std::holds_alternative<double>(value)) return PrefKind::Float;
    if (std::holds_alternative<std::string>(value)) return PrefKind::Text;
    return PrefKind::Other;
}

template <class T>
std::optional<T> SettingsStore::Read(std::string_view key, const char* wanted, std::string_view fallback) {
    Stored value;
    if (Fetch(key, value) != Found::Value) return std::nullopt;
    if constexpr (std::is_same_v<T, int>) {
        if (auto* i = std::get_if<std::int64_t>(&value); i && FitsInt(*i)) return int(*i);
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* d = std::get_if<double>(&value)) return float(*d);
    } else {
        if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
    }
    // Only an outside edit (or a key shared by two meanings) gets here; say it once per key.
    if (m_reportedTypes.insert(std::string(key)).second) {
        std::string held = std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int64_t>)
                    return FitsInt(v) ? "an integer" : fmt::format("{} (beyond the 32-bit range)", v);
                else if constexpr (std::is_same_v<V, double>)
                    return "a float";
                else if constexpr (std::is_same_v<V, std::string>)
                    return "text";
                else
                    return "bytes";
            },
            value);
        Log::EngineF(LogLevel::Error, "settings",
                     "'{}' in {} holds {} where {} is read; the default {} is used", key, Where(), held,
                     wanted, fallback);
    }
    return std::nullopt;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    // A missing key, a failed read and a wrong type all end in the default.
    return Read<int>(key, "an integer", std::to_string(defaultValue)).value_or(defaultValue);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, "a float", fmt::format("{}", defaultValue)).value_or(defaultValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = Read<std::string>(key, "text", fmt::format("\"{}\"", defaultValue));
    return text ? std::move(*text) : std::string(defaultValue);
}

// True for a value of any type, even one no getter returns; false if the read fails.
bool SettingsStore::HasKey(std::string_view key) {
    Stored value;
    return Fetch(key, value) == Found::Value;
}

// ---------------------------------------------------------------------------------------
// Writes

bool SettingsStore::SetInt(std::string_view key, int value) {
    return Write(key, Stored(std::int64_t(value)), "store");
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which is no float at all.
    if (std::isnan(value)) {
        Log::EngineF(LogLevel::Error, "settings", "could not store '{}': NaN is not a storable float", key);
        return false;
    }
    // Each float is exact as a double, so GetFloat returns the same value.
    return Write(key, Stored(double(value)), "store");
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Stored(std::string(value)), "store");
}

// False can mean that there was no such key, in which case nothing is written, or that the
// deletion has not reached the database.
bool SettingsStore::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return false;
    return Write(key, std::nullopt, "delete");
}

void SettingsStore::DeleteAll() {
    WriteClear();
}

// For statements without parameters. The code is taken before the reset, which makes the statement
// ready for its next use.
int SettingsStore::Step(sqlite3_stmt* statement) {
    ResetOnExit reset{statement};
    int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// An empty value selects the DELETE statement, and deleting an absent key still succeeds. The
// bound text points into `key` and `value`, which outlive the step.
int SettingsStore::Apply(std::string_view key, const std::optional<Stored>& value) {
    sqlite3_stmt* statement = value ? m_set : m_delete;
    ResetOnExit reset{statement};
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK && value) {
        if (auto* i = std::get_if<std::int64_t>(&*value))
            rc = sqlite3_bind_int64(statement, 2, *i);
        else if (auto* d = std::get_if<double>(&*value))
            rc = sqlite3_bind_double(statement, 2, *d);
        else if (auto* s = std::get_if<std::string>(&*value))
            rc = BindText(statement, 2, *s);
        else
            rc = SQLITE_MISUSE; // bytes are never written by this store
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs inside a transaction that the caller has begun, so that a failure halfway can be rolled
// back. The clear must go first, or it would delete the values written here.
int SettingsStore::ApplyAll(const Changes& changes, std::string& failedKey) {
    if (changes.cleared) {
        if (int rc = Step(m_deleteAll); rc != SQLITE_OK) {
            failedKey = "*";
            return rc;
        }
    }
    for (const auto& [key, value] : changes.values) {
        if (int rc = Apply(key, value); rc != SQLITE_OK) {
            failedKey = key;
            return rc;
        }
    }
    return SQLITE_OK;
}

bool SettingsStore::Write(std::string_view key, std::optional<Stored> value, const char* operation) {
    if (!m_set) {
        Log::EngineF(LogLevel::Error, "settings", "could not {} '{}': no settings store is open", operation,
                     key);
        return false;
    }
    if (m_depth > 0) {
        // Recorded even if the transaction has already failed: reads inside it see the value, and
        // EndTransaction needs it to carry the change over to m_unsaved.
        m_batch.Put(key, value);
        if (m_failed || !BeginNow(key, operation)) return false;
        int rc = Apply(key, value);
        if (rc != SQLITE_OK) FailTransaction(rc, key, operation);
        return rc == SQLITE_OK;
    }
    // Writing past the unsaved values would hide the new one. With coins=5 unsaved and coins=6 put
    // straight into the file, Fetch would still answer 5. So the new value joins them and all are
    // saved together.
    if (!m_unsaved.Empty()) {
        m_unsaved.Put(key, std::move(value));
        return SaveUnsaved(key, operation);
    }
    int rc = Apply(key, value);
    if (rc == SQLITE_OK) {
        // Outside a transaction SQLite commits each statement by itself.
        ++m_commits;
        return true;
    }
    std::string message = sqlite3_errmsg(m_db);
    // False therefore means "not saved yet"; the value still reads back and goes out with the next
    // attempt.
    m_unsaved.Put(key, std::move(value));
    ReportFailure(rc, key, operation, message);
    return false;
}

bool SettingsStore::WriteClear() {
    // Without statements no store is open, and Write logs that and returns false.
    if (!m_deleteAll) return Write("*", std::nullopt, "delete");
    if (m_depth > 0) {
        m_batch.Clear();
        if (m_failed || !BeginNow("*", "delete")) return false;
        int rc = Step(m_deleteAll);
        if (rc != SQLITE_OK) FailTransaction(rc, "*", "delete");
        return rc == SQLITE_OK;
    }
    if (!m_unsaved.Empty()) {
        // Drops the waiting values and leaves just the clear, so the retry has only the delete-all
        // to run.
        m_unsaved.Clear();
        return SaveUnsaved("*", "delete");
    }
    int rc = Step(m_deleteAll);
    if (rc == SQLITE_OK) {
        ++m_commits;
        return true;
    }
    std::string message = sqlite3_errmsg(m_db);
    m_unsaved.Clear();
    ReportFailure(rc, "*", "delete", message);
    return false;
}

// Saves everything kept in memory, with `key` (the write that asked) among it, in one commit.
bool SettingsStore::SaveUnsaved(std::string_view key, const char* operation) {
    int rc = Step(m_begin);
    // Names the asking key if BEGIN or COMMIT fails; ApplyAll replaces it with the key that
    // failed.
    std::string failedKey(key);
    if (rc == SQLITE_OK) rc = ApplyAll(m_unsaved, failedKey);
    if (rc == SQLITE_OK) rc = Step(m_commit);
    if (rc != SQLITE_OK) {
        // Copied now, because a rollback would overwrite the connection's message. m_unsaved is
        // left as it was for the next attempt.
        std::string message = sqlite3_errmsg(m_db);
        RollBackIfOpen();
        ReportFailure(rc, failedKey, operation, message);
        return false;
    }
    NoteSaved();
    return true;
}

void SettingsStore::RollBackIfOpen() {
    // Some failures (a full disk, I/O) roll the transaction back by themselves.
    if (!sqlite3_get_autocommit(m_db)) Step(m_rollback);
}

// Only counts. BeginNow starts the SQL transaction at the first write, so one that just reads
// takes no write lock.
void SettingsStore::BeginTransaction() {
    ++m_depth;
}

bool SettingsStore::BeginNow(std::string_view key, const char* operation) {
    if (m_begun) return true;
    int rc = Step(m_begin);
    std::string failedKey(key);
    // What earlier failed to reach the file goes first, so that it cannot be lost behind
    // newer values of the same keys.
    if (rc == SQLITE_OK) rc = ApplyAll(m_unsaved, failedKey);
    if (rc != SQLITE_OK) {
        FailTransaction(rc, failedKey, operation);
        return false;
    }
    // Set only once the older values are in as well. They stay in m_unsaved until the commit
    // succeeds, so a rollback loses nothing.
    m_begun = true;
    return true;
}

// Fails the transaction at all nesting levels: later writes only go into m_batch, and with m_begun
// off EndTransaction does not try to commit.
void SettingsStore::FailTransaction(int rc, std::string_view key, const char* operation) {
    std::string message = sqlite3_errmsg(m_db);
    RollBackIfOpen();
    m_failed = true;
    m_begun = false;
    ReportFailure(rc, key, operation, message);
}

bool SettingsStore::EndTransaction() {
    if (m_depth <= 0) {
        Log::Engine(LogLevel::Error, "settings", "a transaction ended that was never begun");
        return false;
    }
    // An inner end saves nothing. True only says that no write has failed so far; the outermost
    // commit may still fail.
    if (--m_depth > 0) return !m_failed;
    bool ok = !m_failed;
    if (m_begun) {
        int rc = Step(m_commit);
        if (rc != SQLITE_OK) {
            FailTransaction(rc, m_batch.values.empty() ? "*" : m_batch.values.begin()->first, "commit");
            ok = false;
        } else {
            // BeginNow wrote the unsaved values in this same transaction, so they can be forgotten
            // now.
            NoteSaved();
        }
    }
    // The batch is newer and wins: coins=5 unsaved and coins=7 in a failed batch leave coins=7 for
    // the next attempt.
    if (!ok) m_unsaved.Merge(m_batch);
    m_batch = {};
    m_begun = false;
    m_failed = false;
    return ok;
}

SettingsStore::Transaction::Transaction(SettingsStore& store)
    : m_store(&store) {
    store.BeginTransaction();
}

// Leaving the scope without Commit, even through an exception, still commits what was written; it
// does not roll back. The result is then lost to the caller.
SettingsStore::Transaction::~Transaction() {
    if (m_store) m_store->EndTransaction();
}

bool SettingsStore::Transaction::Commit() {
    // Giving up the pointer makes this end the transaction once: a second Commit repeats the first
    // answer, and the destructor does nothing.
    if (m_store) m_ok = std::exchange(m_store, nullptr)->EndTransaction();
    return m_ok;
}

// ---------------------------------------------------------------------------------------
// Failures

namespace {

// Each kind is a separate bit, so m_reportedFailures can hold several at once.
enum FailureKind : unsigned { kFull = 1, kReadOnly = 2, kLocked = 4, kIo = 8, kOther = 16 };

FailureKind KindOfFailure(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return kFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return kReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kLocked;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return kIo;
    default:
        return kOther;
    }
}

const char* Describe(FailureKind kind) {
    switch (kind) {
    case kFull:
        return "disk full";
    case kReadOnly:
        return "read-only";
    case kLocked:
        return "locked by another program";
    case kIo:
        return "disk I/O error";
    case kOther:
        break;
    }
    return "write failed";
}

} // namespace

// One line per kind of failure until writes work again: a full disk must not write a line
// per coin collected.
void SettingsStore::ReportFailure(int rc, std::string_view key, const char* operation,
                                  const std::string& message) {
    FailureKind kind = KindOfFailure(rc);
    // A full disk logs once and sets bit 1, and further full-disk errors stay silent. A lock then
    // logs too and makes the mask 5, until NoteSaved resets it to 0.
    if (m_reportedFailures & kind) return;
    m_reportedFailures |= kind;
    Log::EngineF(LogLevel::Error, "settings",
                 "settings store: {} — progress is kept in memory until writes work again "
                 "({}: could not {} '{}': {})",
                 Describe(kind), Where(), operation, key, message);
}

// Called after a commit that held all of m_unsaved. The count is taken before emptying, as the log
// line needs it.
void SettingsStore::NoteSaved() {
    ++m_commits;
    size_t kept = UnsavedCount();
    m_unsaved = {};
    if (m_reportedFailures == 0) return;
    m_reportedFailures = 0;
    Log::EngineF(LogLevel::Info, "settings", "settings store: writes work again — {} kept {} saved to {}",
                 kept, kept == 1 ? "value" : "values", Where());
}

bool SettingsStore::RunPragma(std::string_view pragma) {
    if (!m_db) return false;
    std::string why;
    std::string sql = "PRAGMA " + std::string(pragma);
    if (Exec(m_db, sql.c_str(), why) == SQLITE_OK) return true;
    Log::EngineF(LogLevel::Error, "settings", "{}: {}", Where(), why);
    return false;
}

} // namespace engine
