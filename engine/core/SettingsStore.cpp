#include "engine/core/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <strings.h>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// ~1 MB of WAL with 4 KB pages: small enough that a checkpoint is quick, large enough
// that it runs rarely (every few hundred writes).
constexpr int kWalPagesBeforeCheckpoint = 256;
// Only another process holding the write lock makes the main connection wait; a short wait
// rides out a brief lock without stalling frames for long.
constexpr int kMainBusyMs = 100;
constexpr int kCheckpointBusyMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        if (statement) sqlite3_reset(statement);
    }
};

// Only these mean the bytes themselves are wrong; anything else (locked, read-only, I/O)
// may pass, so such a file is left where it is.
bool MeansDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A default-constructed view has no data pointer, which SQLite would bind as NULL.
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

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
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = p ? p : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) why = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rc;
}

bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file)
    : m_file(std::move(file)) {
    if (m_file.empty()) {
        OpenInMemory();
        return;
    }
    std::string why;
    Outcome outcome = OpenFile(why);
    if (outcome == Outcome::Damaged) {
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
    Close();
    Log::EngineF(LogLevel::Error, "settings",
                 "cannot use settings file {}: {}; settings are kept in memory and lost at exit",
                 m_file.string(), why);
    OpenInMemory();
}

SettingsStore::~SettingsStore() {
    StopCheckpointer();
    Checkpoint();
    Close();
}

SettingsStore::Outcome SettingsStore::OpenFile(std::string& why) {
    std::error_code ec;
    fs::path parent = m_file.parent_path();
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
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return Outcome::Unusable;
    }
    sqlite3_extended_result_codes(m_db, 1);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        why = "the file is read-only";
        return Outcome::Unusable;
    }
    sqlite3_busy_timeout(m_db, kMainBusyMs);
    // Closing a WAL database checkpoints it; a file about to be moved aside must keep its bytes.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Outcome outcome = Inspect(why);
    if (outcome != Outcome::Ok) return outcome;
    outcome = Configure(why);
    if (outcome != Outcome::Ok) return outcome;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Outcome::Ok;
}

// Read-only checks, so that a file found damaged here is moved aside byte for byte.
SettingsStore::Outcome SettingsStore::Inspect(std::string& why) {
    std::string result;
    int rc = QueryText(m_db, "PRAGMA quick_check(1)", result, why);
    if (rc != SQLITE_OK) return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    if (result != "ok") {
        why = "integrity check failed: " + result;
        return Outcome::Damaged;
    }

    std::string type;
    rc = QueryText(m_db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", type, why);
    if (rc != SQLITE_OK) return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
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
        matches = count < 2 && name && declared && strcasecmp(name, wantName) == 0 &&
                  strcasecmp(declared, wantType) == 0 && pk == (count == 0 ? 1 : 0);
        ++count;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(m_db);
        sqlite3_finalize(columns);
        return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
    }
    sqlite3_finalize(columns);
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
    m_wal = mode == "wal";
    if (m_wal) {
        // A WAL commit survives the process dying without an fsync; only power loss can
        // take the last commits. The order matters: the pragma would replace our hook.
        if ((rc = Exec(m_db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", why)) != SQLITE_OK)
            return MeansDamaged(rc) ? Outcome::Damaged : Outcome::Unusable;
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
    if (!PrepareStatements()) {
        why = sqlite3_errmsg(m_db);
        return Outcome::Unusable;
    }
    return Outcome::Ok;
}

bool SettingsStore::MoveAside(const std::string& why) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);

    fs::path base = WithSuffix(m_file, ".damaged-");
    base += stamp;
    fs::path aside = base;
    for (int n = 2; Taken(aside) || Taken(WithSuffix(aside, "-wal")) || Taken(WithSuffix(aside, "-shm")); ++n)
        aside = WithSuffix(base, fmt::format("-{}", n).c_str());

    // The WAL goes first: a stale WAL left next to a fresh file would be replayed into it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        fs::path from = WithSuffix(m_file, suffix);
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

bool SettingsStore::PrepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT value FROM prefs WHERE key = ?1", &m_get) &&
           prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &m_set) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &m_delete) &&
           prepare("DELETE FROM prefs", &m_deleteAll);
}

void SettingsStore::Close() {
    for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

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
        m_stop = true;
    }
    m_wake.notify_one();
    m_checkpointer.join();
}

void SettingsStore::CheckpointLoop() {
    std::unique_lock lock(m_wakeMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_checkpointWanted; });
        if (m_stop) break;
        m_checkpointWanted = false;
        lock.unlock();
        {
            std::lock_guard running(m_checkpointMutex);
            // Passive: never blocks the main connection's writes.
            int rc = sqlite3_wal_checkpoint_v2(m_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                               nullptr);
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
                Log::EngineF(LogLevel::Warning, "settings", "{}: background checkpoint failed: {}",
                             m_file.string(), sqlite3_errmsg(m_checkpointDb));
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
        if (m_checkpointWanted) return;
        m_checkpointWanted = true;
    }
    m_wake.notify_one();
}

int SettingsStore::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
    if (walPages >= kWalPagesBeforeCheckpoint) static_cast<SettingsStore*>(self)->RequestCheckpoint();
    return SQLITE_OK;
}

void SettingsStore::Checkpoint() {
    if (!m_db || !m_wal) return;
    std::lock_guard running(m_checkpointMutex);
    int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::EngineF(LogLevel::Warning, "settings", "{}: checkpoint failed: {}", m_file.string(),
                     sqlite3_errmsg(m_db));
}

std::string SettingsStore::Where() const {
    return m_persistent ? m_file.string() : std::string("memory");
}

SettingsStore::Found SettingsStore::Lookup(std::string_view key, int wantedType) {
    if (!m_get) return Found::Error;
    int rc = BindText(m_get, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(m_get);
    if (rc == SQLITE_DONE) return Found::Missing;
    if (rc != SQLITE_ROW) {
        Log::EngineF(LogLevel::Error, "settings", "could not read '{}' from {}: {}", key, Where(),
                     sqlite3_errmsg(m_db));
        return Found::Error;
    }
    if (wantedType != 0 && sqlite3_column_type(m_get, 0) != wantedType) return Found::WrongType;
    return Found::Value;
}

bool SettingsStore::Run(sqlite3_stmt* statement, int bindResult, std::string_view key,
                        const char* operation) {
    if (!statement) {
        Log::EngineF(LogLevel::Error, "settings", "could not {} '{}': no settings store is open", operation,
                     key);
        return false;
    }
    int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    if (rc == SQLITE_DONE) return true;
    // Taken before the reset, which may replace the message.
    std::string message = bindResult == SQLITE_OK ? sqlite3_errmsg(m_db) : sqlite3_errstr(bindResult);
    Log::EngineF(LogLevel::Error, "settings", "could not {} '{}' in {}: {}", operation, key, Where(),
                 message);
    return false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    ResetOnExit reset{m_get};
    if (Lookup(key, SQLITE_INTEGER) != Found::Value) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(m_get, 0);
    // Only an outside edit can put a wider integer here; it is not an int.
    return v < INT_MIN || v > INT_MAX ? defaultValue : int(v);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    ResetOnExit reset{m_get};
    if (Lookup(key, SQLITE_FLOAT) != Found::Value) return defaultValue;
    return float(sqlite3_column_double(m_get, 0));
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    ResetOnExit reset{m_get};
    if (Lookup(key, SQLITE_TEXT) != Found::Value) return std::string(defaultValue);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_get, 0));
    return text ? std::string(text, size_t(sqlite3_column_bytes(m_get, 0))) : std::string();
}

bool SettingsStore::HasKey(std::string_view key) {
    ResetOnExit reset{m_get};
    return Lookup(key, 0) == Found::Value;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    ResetOnExit reset{m_set};
    int rc = m_set ? BindText(m_set, 1, key) : SQLITE_OK;
    if (m_set && rc == SQLITE_OK) rc = sqlite3_bind_int64(m_set, 2, value);
    return Run(m_set, rc, key, "store");
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which is no float at all.
    if (std::isnan(value)) {
        Log::EngineF(LogLevel::Error, "settings", "could not store '{}': NaN is not a storable float", key);
        return false;
    }
    ResetOnExit reset{m_set};
    int rc = m_set ? BindText(m_set, 1, key) : SQLITE_OK;
    if (m_set && rc == SQLITE_OK) rc = sqlite3_bind_double(m_set, 2, double(value));
    return Run(m_set, rc, key, "store");
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    ResetOnExit reset{m_set};
    int rc = m_set ? BindText(m_set, 1, key) : SQLITE_OK;
    if (m_set && rc == SQLITE_OK) rc = BindText(m_set, 2, value);
    return Run(m_set, rc, key, "store");
}

bool SettingsStore::DeleteKey(std::string_view key) {
    ResetOnExit reset{m_delete};
    int rc = m_delete ? BindText(m_delete, 1, key) : SQLITE_OK;
    return Run(m_delete, rc, key, "delete") && sqlite3_changes(m_db) > 0;
}

void SettingsStore::DeleteAll() {
    ResetOnExit reset{m_deleteAll};
    Run(m_deleteAll, SQLITE_OK, "*", "delete");
}

}  // namespace engine
