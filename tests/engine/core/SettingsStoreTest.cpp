/*
 * Checks a key-value settings store kept in an SQLite file, and the Prefs front that forwards to
 * it. The tests look at the store from three sides: through its own getters and setters, through a
 * second SQLite connection or the command line tool, and through the raw bytes of the file and its
 * "-wal" companion. The store runs in write-ahead mode, so a commit lands in the WAL first and
 * reaches the main file at a checkpoint. Failures are expected to show as return values and as
 * error lines tagged "settings".
 */
#include "engine/core/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>

#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;

// Appends to the file name without a separator, which operator/ would add: settings.db with "-wal"
// gives settings.db-wal, the name SQLite uses.
fs::path WithSuffix(fs::path p, const char* suffix) {
    return p += suffix;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// A settings error line mentioning every needle.
bool LoggedError(const LogCapture& log, std::initializer_list<std::string> needles) {
    for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Error || line.tag != "settings") continue;
        // The needles must meet in one line; a key in one line and a path in another do not count.
        bool all = true;
        for (const auto& n : needles)
            all = all && Contains(line.text, n);
        if (all) return true;
    }
    return false;
}

// `keepWal` leaves the commits in the WAL, as a crash would.
void RunSql(const fs::path& file, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection normally copies the WAL into the main file and deletes it. This
    // switch turns that off and must be set before the close.
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Quiet by default; SETTINGS_TEST_LOG=1 shows the lines the store writes.
        engine::Log::SetConsole(std::getenv("SETTINGS_TEST_LOG") != nullptr);
    }
    void TearDown() override {
        // A test may have made the folder read-only; it must be removable afterwards.
        std::error_code ec;
        // The overload with an error code does not throw, so a failure here cannot break off the
        // teardown. Owner rights are added to those already there.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        engine::Log::SetConsole(true);
    }
    fs::path File() const { return m_dir / "settings.db"; }

    // A healthy file holding one value, closed so that everything is in the main file.
    std::string ValidDatabaseBytes() {
        // Uses a name other than settings.db, so making these bytes leaves the file under test
        // alone.
        fs::path p = m_dir / "valid.db";
        {
            SettingsStore store(p);
            store.SetString("name", "Ada");
        }
        return ReadBytes(p);
    }

    testsupport::TempDataDir m_temp{"settings"};
    // Initialised from m_temp, so it must stay declared after it: members are initialised in order
    // of declaration.
    fs::path m_dir = m_temp.path;
};

TEST_F(SettingsStoreTest, TypedValuesWithDefaults) {
    using Stored = std::variant<std::monostate, int, float, std::string>;
    // The three defaults differ from every value stored below, so a returned default cannot be
    // mistaken for a stored value.
    const int di = -1;
    const float df = -1.5f;
    const std::string ds = "default";
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        Stored before; // written first, then replaced by `stored`
        Stored stored;
        int wantInt;
        float wantFloat;
        std::string wantString;
    };
    // A value is readable through the getter of its own type alone. 3.f does not become the
    // integer 3, and the text "12" is not parsed, so GetInt gives -1 for both. "retyped" goes from
    // 5 to "five" and must lose its integer. The raw bytes pass their length of 4, because the
    // text contains a zero byte that would otherwise end it. The empty key is a key like the
    // others.
    const Case cases[] = {
        {"missing", {}, {}, di, df, ds},
        {"int", {}, 42, 42, df, ds},
        {"int min", {}, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), df, ds},
        {"float", {}, 0.1f, di, 0.1f, ds},
        {"integral float stays float", {}, 3.f, di, 3.f, ds},
        {"infinity", {}, -inf, di, -inf, ds},
        {"string", {}, std::string("Ada"), di, df, "Ada"},
        {"empty string", {}, std::string(), di, df, ""},
        {"digits stay text", {}, std::string("12"), di, df, "12"},
        {"raw bytes", {}, std::string("a\0b\xff", 4), di, df, std::string("a\0b\xff", 4)},
        {"retyped", 5, std::string("five"), di, df, "five"},
        {"", {}, 7, 7, df, ds},
    };
    SettingsStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    // Writes through the setter that matches the held type. An empty variant matches no branch and
    // writes nothing, which is how "missing" stays missing.
    auto set = [&](const char* key, const Stored& v) {
        if (auto* i = std::get_if<int>(&v)) {
            EXPECT_TRUE(store.SetInt(key, *i));
        } else if (auto* f = std::get_if<float>(&v)) {
            EXPECT_TRUE(store.SetFloat(key, *f));
        } else if (auto* s = std::get_if<std::string>(&v)) {
            EXPECT_TRUE(store.SetString(key, *s));
        }
    };
    for (const auto& c : cases) {
        set(c.key, c.before);
        set(c.key, c.stored);
    }
    // The check starts after the rows have all been written, so a key that overwrote another would
    // be noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        bool present = !std::holds_alternative<std::monostate>(c.stored);
        EXPECT_EQ(store.GetInt(c.key, di), c.wantInt);
        EXPECT_EQ(store.GetFloat(c.key, df), c.wantFloat);
        EXPECT_EQ(store.GetString(c.key, ds), c.wantString);
        EXPECT_EQ(store.HasKey(c.key), present);
        // DeleteKey tells whether there was something to delete, so the second call below gives
        // false.
        EXPECT_EQ(store.DeleteKey(c.key), present);
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_FALSE(store.DeleteKey(c.key));
        EXPECT_EQ(store.GetInt(c.key, di), di);
        EXPECT_EQ(store.GetString(c.key, ds), ds);
    }
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(SettingsStoreTest, FailedWritesReturnFalseAndNameTheKey) {
    SettingsStore store(File());
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    LogCapture log;
    // SQLite turns a bound NaN into NULL, so it could not come back as a number. The store refuses
    // it and keeps 0.5.
    EXPECT_FALSE(store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(LoggedError(log, {"volume"}));

    // Another connection holding the write lock makes the write fail after the busy wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for its first write and
    // leave the store free to write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.SetInt("coins", 5));
    EXPECT_TRUE(LoggedError(log, {"coins", File().string()}));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the same write succeeds, so a failed write does not spoil the store.
    EXPECT_TRUE(store.SetInt("coins", 5));
    EXPECT_EQ(store.GetInt("coins"), 5);
}

TEST_F(SettingsStoreTest, ValuesSurviveReopen) {
    // Neither folder exists yet; the store has to create both.
    fs::path file = m_dir / "nested" / "dir" / "settings.db";
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("coins", 120);
        store.SetFloat("volume", 0.75f);
        store.SetString("name", "Ada");
        // Written and deleted before the close, so that the reopened store shows whether the
        // deletion was kept too.
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    SettingsStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.MovedAside());
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST_F(SettingsStoreTest, CheckpointFoldsTheWalIntoTheFile) {
    SettingsStore store(File());
    ASSERT_TRUE(store.SetString("marker", "checkpoint-marker-1"));
    EXPECT_GT(fs::file_size(WithSuffix(File(), "-wal")), 0u);
    // The committed text is in the WAL and not yet in the main file. Without this check, finding
    // it there after the checkpoint would prove nothing.
    EXPECT_FALSE(Contains(ReadBytes(File()), "checkpoint-marker-1"));
    store.Checkpoint();
    // A size of 0 means the WAL was cut back as well; copying its pages alone would leave the file
    // at its length.
    EXPECT_EQ(fs::file_size(WithSuffix(File(), "-wal")), 0u);
    EXPECT_TRUE(Contains(ReadBytes(File()), "checkpoint-marker-1"));
}

TEST_F(SettingsStoreTest, BackgroundCheckpointFollowsAGrowingWal) {
    SettingsStore store(File());
    // Written first, so it sits near the start of the WAL that the following commits make longer.
    ASSERT_TRUE(store.SetString("marker", "background-marker-1"));
    // Each commit appends at least one page; this crosses the wake-up threshold.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(store.SetInt("coins", i));
    // The wait only bounds a broken checkpointer; a working one lands in milliseconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Looks at the raw main file while the store stays open, so closing it cannot be what moved
    // the text there.
    while (!Contains(ReadBytes(File()), "background-marker-1") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(Contains(ReadBytes(File()), "background-marker-1"));
}

TEST_F(SettingsStoreTest, FileIsReadableBySqliteTool) {
    // A shell looks the tool up; any status but 0 means it is not there, and the test is skipped.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 tool installed";
    SettingsStore store(File());
    store.SetInt("coins", 120);
    store.SetFloat("volume", 0.75f);
    store.SetString("name", "Ada");
    // Read while the store is open: the tool must see committed writes still in the WAL.
    std::string command = "sqlite3 -batch -separator '|' '" + File().string() +
                          "' 'select key, typeof(value), value from prefs order by key'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    // fread returns 0 at the end of the output, which ends the loop; until then each piece is
    // added with its exact length.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    // The typeof column shows that each value is stored in its own SQLite type and not as text.
    // The rows come in key order.
    EXPECT_EQ(out, "coins|integer|120\nname|text|Ada\nvolume|real|0.75\n");
}

TEST_F(SettingsStoreTest, CommittedValueSurvivesSigkill) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store(File());
        // SIGKILL cannot be caught, so the child dies without running a destructor and the store
        // has no chance to close or checkpoint.
        if (store.IsPersistent() && store.SetInt("coins", 1234)) raise(SIGKILL);
        // Reached when the write failed. _exit leaves at once, without running the exit handlers
        // the child inherited from the test process.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child that died by the signal from one that left with status 1, in which case the
    // rest would test nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child could not write";
    // A WAL left behind shows that nothing closed the database.
    EXPECT_GT(fs::file_size(WithSuffix(File(), "-wal")), 0u);
    // Opening the file again makes SQLite recover the commit from the WAL the child left behind.
    SettingsStore store(File());
    EXPECT_EQ(store.GetInt("coins", -1), 1234);
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndReplaced) {
    // The fixed seed gives the same garbage in every run.
    std::mt19937 random(7);
    std::string garbage(8192, '\0');
    for (auto& c : garbage)
        c = char(random());
    const std::string valid = ValidDatabaseBytes();
    fs::path other = m_dir / "other.db";
    // A sound SQLite file whose prefs table has other columns, so the store cannot use it although
    // nothing in it is broken.
    RunSql(other, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO prefs VALUES(1, 'x')");
    const std::string incompatible = ReadBytes(other);
    fs::path inWal = m_dir / "in-wal.db";
    RunSql(inWal,
           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
           "INSERT INTO prefs VALUES('coins', '5')",
           true);
    ASSERT_GT(fs::file_size(WithSuffix(inWal, "-wal")), 0u);

    struct Case {
        const char* name;
        std::string bytes;
        std::string wal; // written as <file>-wal when not empty
    };
    // An SQLite header takes up the first 100 bytes. One row blanks exactly those and keeps the
    // pages after them, another cuts the file at byte 60, inside the header. The last row is a
    // readable database whose value column is declared as text, with its content still in the WAL.
    const Case cases[] = {
        {"random garbage", garbage, ""},
        {"zero-filled", std::string(8192, '\0'), ""},
        {"header zeroed", std::string(100, '\0') + valid.substr(100), ""},
        {"truncated inside the header", valid.substr(0, 60), ""},
        {"prefs table of another layout", incompatible, ""},
        {"garbage with a WAL", garbage, garbage.substr(0, 4000)},
        // Closing would fold the WAL in; the copy must still be byte for byte.
        {"text-typed values still in the WAL", ReadBytes(inWal), ReadBytes(WithSuffix(inWal, "-wal"))},
    };
    // The name carries eight digits, six digits and, where needed, a counter at the end.
    const std::regex asideName(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A WAL left from the row before would be taken as belonging to the new bytes, so the
        // companions are removed along with the file.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(WithSuffix(File(), suffix));
        WriteBytes(File(), c.bytes);
        if (!c.wal.empty()) WriteBytes(WithSuffix(File(), "-wal"), c.wal);
        LogCapture log;
        fs::path aside;
        {
            SettingsStore store(File());
            ASSERT_TRUE(store.MovedAside());
            aside = *store.MovedAside();
            EXPECT_EQ(aside.parent_path(), m_dir);
            EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
            EXPECT_EQ(ReadBytes(aside), c.bytes);
            if (!c.wal.empty()) {
                // The WAL must move with its file and keep the matching name, since SQLite finds
                // it by adding "-wal" to the database name.
                EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), c.wal);
            }
            EXPECT_TRUE(LoggedError(log, {File().string(), aside.string()}));
            EXPECT_TRUE(store.IsPersistent());
            // The replacement starts empty. This holds for the last row too, whose WAL had a value
            // for "coins".
            EXPECT_EQ(store.GetInt("coins", -1), -1);
            EXPECT_TRUE(store.SetInt("coins", 3));
        }
        SettingsStore reopened(File());
        // The replacement must pass as sound when opened again, or the settings would be set aside
        // on every start.
        EXPECT_FALSE(reopened.MovedAside());
        EXPECT_EQ(reopened.GetInt("coins"), 3);
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(WithSuffix(aside, suffix));
    }
}

TEST_F(SettingsStoreTest, NeverOverwritesAnEarlierDamagedCopy) {
    // Occupy the names for this second and the next two, in case the clock ticks meanwhile.
    std::vector<fs::path> earlier;
    std::time_t now = std::time(nullptr);
    // Builds the names from UTC time in the store's own pattern. The file gets three of them, for
    // seconds 0, 1 and 2 from now.
    for (int s = 0; s < 3; ++s) {
        std::time_t t = now + s;
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        earlier.push_back(WithSuffix(File(), (std::string(".damaged-") + stamp).c_str()));
        WriteBytes(earlier.back(), "earlier copy");
    }
    WriteBytes(File(), "not a database at all, clearly damaged");
    SettingsStore store(File());
    ASSERT_TRUE(store.MovedAside());
    EXPECT_EQ(ReadBytes(*store.MovedAside()), "not a database at all, clearly damaged");
    // The plain name is taken, so the store adds a counter, which begins at 2.
    EXPECT_TRUE(store.MovedAside()->string().ends_with("-2")) << *store.MovedAside();
    for (const auto& p : earlier)
        EXPECT_EQ(ReadBytes(p), "earlier copy") << p;
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
    struct Case {
        const char* name;
        std::function<fs::path()> prepare; // returns the settings path
        bool needsNonRoot;                 // root ignores permission bits
    };
    // Each row's `prepare` sets up an obstacle and returns a path that cannot be opened as a
    // database. They are lambdas so that a skipped row leaves nothing on disk.
    const Case cases[] = {
        {"parent is a regular file",
         [&] {
             WriteBytes(m_dir / "plain", "keep me");
             return m_dir / "plain" / "settings.db";
         },
         false},
        {"path is a directory",
         [&] {
             fs::create_directories(m_dir / "isdir");
             return m_dir / "isdir";
         },
         false},
        {"directory not writable",
         [&] {
             fs::create_directories(m_dir / "locked");
             // Replaces the folder's rights with read and search for its owner; without write
             // permission no file can be created in it.
             fs::permissions(m_dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return m_dir / "locked" / "settings.db";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue;
        fs::path file = c.prepare();
        LogCapture log;
        SettingsStore store(file);
        EXPECT_FALSE(store.IsPersistent());
        // Nothing was damaged, so nothing may be moved aside: a bad location is a different case
        // from a bad file.
        EXPECT_FALSE(store.MovedAside());
        EXPECT_TRUE(LoggedError(log, {file.string()}));
        // Writes succeed in memory, so a caller who needs to know whether values last must ask
        // IsPersistent.
        EXPECT_TRUE(store.SetInt("coins", 9));
        EXPECT_EQ(store.GetInt("coins"), 9);
    }
    // Falling back must leave whatever stood in the way untouched.
    EXPECT_EQ(ReadBytes(m_dir / "plain"), "keep me");
    EXPECT_TRUE(fs::is_directory(m_dir / "isdir"));
}

TEST_F(SettingsStoreTest, PrefsUsesTheGivenStoreOrMemory) {
    // Prefs is shared by the whole process. The destructor puts it back on memory when the test
    // ends, so a later test does not reach the local store.
    struct Restore {
        ~Restore() { engine::Prefs::Use(nullptr); }
    } restore;
    using engine::Prefs;
    Prefs::Use(nullptr);
    // The memory values belong to the process and may hold entries from earlier use.
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::SetInt("coins", 3));
    EXPECT_EQ(Prefs::GetInt("coins"), 3);

    SettingsStore store(File());
    Prefs::Use(&store);
    // Switching to a store copies nothing into it, so the 3 set in memory is not visible here.
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_TRUE(Prefs::SetInt("coins", 9));
    EXPECT_TRUE(Prefs::SetFloat("volume", 0.25f));
    EXPECT_TRUE(Prefs::SetString("name", "Ada"));
    Prefs::Save();
    EXPECT_EQ(store.GetInt("coins"), 9);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name", "?"), "Ada");
    EXPECT_TRUE(Prefs::DeleteKey("name"));
    EXPECT_FALSE(store.HasKey("name"));

    Prefs::Use(nullptr);
    // The memory values were kept while the store was in use: "coins" is 3 again and not 9, and
    // "volume" went to the store alone.
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
    EXPECT_FALSE(Prefs::HasKey("volume"));
}

} // namespace
