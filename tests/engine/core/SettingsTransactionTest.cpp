// Writes that belong together, writes that fail (a full disk, a read-only or locked file) and
// values of the wrong type, all on a real SQLite file. What is "in the file" is read through a
// second connection, which sees only committed transactions.
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefKind;
using engine::SettingsStore;

// The committed value of `key` as text, read by a connection of its own; nullopt when absent.
std::optional<std::string> InFile(const fs::path& file, const std::string& key) {
    // Both handles start as null because SQLite accepts null in sqlite3_close and
    // sqlite3_finalize, so the calls below need no checks.
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Opened read-only so that looking at a missing file fails and gives nullopt instead of
    // creating an empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // The cast lets one helper check integers and text alike: a stored integer 8 comes back as
        // "8".
        if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The column text belongs to the statement and is gone after the finalize, so it is
            // copied into the string here.
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return out;
}

// Runs SQL on the file as an outside program would, past the store. The ASSERT leaves only this
// helper, so a caller carries on after a failed open.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Settings lines of one level whose text contains `needle`.
size_t SettingsLines(const LogCapture& log, LogLevel level, const std::string& needle = "") {
    // Tag and level must both match, so lines from other parts of the engine do not disturb the
    // counts.
    size_t n = 0;
    for (const auto& line : log.Lines())
        if (line.tag == "settings" && line.level == level && line.text.find(needle) != std::string::npos) ++n;
    return n;
}

// A value that needs pages of its own, so that a file held at its current size refuses it.
std::string Big(char c) {
    // With 4096-byte pages, for example, 20000 bytes take about five of them.
    return std::string(20000, c);
}

// Gives each test a directory and database file of its own and keeps expected error lines off the
// console; the tests count those lines through LogCapture.
class SettingsTransactionTest : public ::testing::Test {
protected:
    // Only the presence of the variable counts: setting it to 0 also turns the console on.
    SettingsTransactionTest() { engine::Log::SetConsole(std::getenv("SETTINGS_TEST_LOG") != nullptr); }
    ~SettingsTransactionTest() override { engine::Log::SetConsole(true); }
    fs::path File() const { return m_temp.path / "settings.db"; }

    testsupport::TempDataDir m_temp{"settings-tx"};
};

// Follows one group from its first write to the file: nested groups must add no commit of their
// own, and other connections must see nothing until the outer one ends.
TEST_F(SettingsTransactionTest, AGroupReachesTheFileWholeWhenTheOutermostEnds) {
    SettingsStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.SetInt("coin", 1));
    // Taken after the single write above, so that the whole group accounts for exactly one more
    // commit.
    const auto commits = store.CommitCount();
    {
        SettingsStore::Transaction outer(store);
        EXPECT_TRUE(store.SetInt("mWeaponv", 8));
        EXPECT_EQ(store.GetInt("mWeaponv"), 8); // reads inside see the group's writes
        {
            // Prefs works on whichever store it was last given. It is detached again at the end of
            // this block, after the inner batch has committed, so that it does not keep a pointer
            // to this local store.
            engine::Prefs::Use(&store);
            engine::Prefs::Batch inner; // joins the outer group
            EXPECT_TRUE(engine::Prefs::SetInt("mWeaponf", 1));
            EXPECT_TRUE(engine::Prefs::DeleteKey("mWeaponv") && engine::Prefs::SetInt("mWeaponv", 8));
            // Reports success although nothing is in the file yet; the two checks after this block
            // show that the commit is left to the outer group.
            EXPECT_TRUE(inner.Commit());
            engine::Prefs::Use(nullptr);
        }
        EXPECT_EQ(InFile(File(), "mWeaponv"), std::nullopt);
        EXPECT_EQ(InFile(File(), "mWeaponf"), std::nullopt);
    }
    // Nobody called Commit on the outer group: leaving its scope did it.
    EXPECT_EQ(InFile(File(), "mWeaponv"), "8");
    EXPECT_EQ(InFile(File(), "mWeaponf"), "1");
    // Four writes through two interfaces, one commit.
    EXPECT_EQ(store.CommitCount(), commits + 1);

    // A group with no writes costs nothing and says success; one after it works the same way.
    {
        SettingsStore::Transaction empty(store);
        EXPECT_TRUE(empty.Commit());
        EXPECT_TRUE(empty.Commit());
    }
    EXPECT_EQ(store.CommitCount(), commits + 1);
    SettingsStore::Transaction again(store);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("mWeaponv"));
    // The store already sees the key as gone while the file still holds the old value, so
    // DeleteAll obeys the group as well.
    EXPECT_EQ(InFile(File(), "mWeaponv"), "8");
    EXPECT_TRUE(again.Commit());
    EXPECT_EQ(InFile(File(), "mWeaponv"), std::nullopt);
}

// Kills a child process at a chosen point and reads what it left behind. SIGKILL cannot be caught,
// so no destructor gets the chance to commit or roll back.
TEST_F(SettingsTransactionTest, AKilledProcessKeepsAllOfAGroupOrNone) {
    struct Case {
        const char* name;
        bool killInside; // before the group commits, or after
        // What the file should hold afterwards for mWeaponv and mWeaponf.
        std::optional<std::string> value, flag;
    };
    const Case cases[] = {
        {"killed between the two writes", true, std::nullopt, std::nullopt},
        {"killed after the commit", false, "8", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty directory, otherwise the second case would find the first one's
        // file.
        fs::remove_all(m_temp.path);
        fs::create_directories(m_temp.path);
        // The store is opened in the child only, since an SQLite connection must not be carried
        // across a fork.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SettingsStore store(File());
            store.SetInt("coin", 5);
            {
                SettingsStore::Transaction group(store);
                store.SetInt("mWeaponv", 8);
                // The first write is done but uncommitted, so the next reader must not find it.
                if (c.killInside) raise(SIGKILL);
                store.SetInt("mWeaponf", 1);
            }
            // The group has just committed by leaving its scope; the store itself is never closed.
            raise(SIGKILL);
            // Reached only if the signal could not be raised; it keeps the child from running on
            // into the parent's checks.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Makes sure the child died of the intended signal, not of a crash or the exit above.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Written before the group and committed by itself, so it survives in both cases.
        EXPECT_EQ(InFile(File(), "coin"), "5");
        EXPECT_EQ(InFile(File(), "mWeaponv"), c.value);
        EXPECT_EQ(InFile(File(), "mWeaponf"), c.flag);
    }
}

// Each kind of failure, twice over: one error line per outage however many writes fail, the
// values read back from memory meanwhile, one line when writes work again, and everything
// kept is then in the file.
TEST_F(SettingsTransactionTest, AFailingStoreSaysSoOncePerKindAndKeepsTheValuesUntilWritesWork) {
    // The second connection of the lock case: opened by its fail step, closed by its heal step,
    // and captured by reference because both need the same one.
    sqlite3* other = nullptr;
    struct Case {
        const char* name;
        const char* said;
        int writes; // failing writes per outage
        std::function<void(SettingsStore&)> fail, heal;
    };
    // SQLite does not lower max_page_count below the current size, so a limit of 1 freezes the
    // file as it is. With query_only on, the connection refuses changes.
    const Case cases[] = {
        {"disk full", "settings store: disk full", 300,
         [](SettingsStore& s) { ASSERT_TRUE(s.RunPragma("max_page_count = 1")); },
         [](SettingsStore& s) { ASSERT_TRUE(s.RunPragma("max_page_count = 1000000")); }},
        {"read-only", "settings store: read-only", 300,
         [](SettingsStore& s) { ASSERT_TRUE(s.RunPragma("query_only = 1")); },
         [](SettingsStore& s) { ASSERT_TRUE(s.RunPragma("query_only = 0")); }},
        // Each of these waits out the store's short busy time, so only a few.
        {"locked by another program", "settings store: locked by another program", 3,
         [&](SettingsStore&) {
             ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
             // BEGIN IMMEDIATE takes the write lock at once, without having to change anything.
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&](SettingsStore&) {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The -wal and -shm files go with the database, as a leftover log must not meet a new
        // file. Removing a file that is not there is no error.
        fs::remove(File());
        fs::remove(fs::path(File()) += "-wal");
        fs::remove(fs::path(File()) += "-shm");
        // Declared outside the store's block so that lines written while the store closes are
        // counted too.
        LogCapture log;
        {
            SettingsStore store(File());
            ASSERT_TRUE(store.SetString("name", "Ada"));
            // The second round shows that a recovery rearms the error line.
            for (int outage = 0; outage < 2; ++outage) {
                SCOPED_TRACE(outage);
                c.fail(store);
                // A key of its own each time: a new value under an old key could reuse its pages.
                const std::string bigKey = "big" + std::to_string(outage);
                const std::string big = Big(char('a' + outage));
                // The large value goes first because a small one could still fit into the pages
                // the file already has.
                EXPECT_FALSE(store.SetString(bigKey, big));
                for (int i = 0; i < c.writes; ++i)
                    EXPECT_FALSE(store.SetInt("coin", i));
                EXPECT_FALSE(store.DeleteKey("name"));
                EXPECT_EQ(store.GetString(bigKey), big);
                // The last write wins: 299 after 300 writes, 2 after three.
                EXPECT_EQ(store.GetInt("coin", -1), c.writes - 1);
                EXPECT_FALSE(store.HasKey("name"));
                // Counted by key, not by failed call: the big value, coin, and the deletion of
                // name, which must be kept as well.
                EXPECT_EQ(store.UnsavedCount(), 3u);
                // Before the first recovery coin was never saved; in the second outage the file
                // still has the 7 written after the first.
                EXPECT_EQ(InFile(File(), "coin"),
                          outage == 0 ? std::nullopt : std::optional<std::string>("7"));
                EXPECT_EQ(SettingsLines(log, LogLevel::Error, c.said), size_t(outage + 1));
                // Counting without the text as well catches an error line of any other kind.
                EXPECT_EQ(SettingsLines(log, LogLevel::Error), size_t(outage + 1));

                c.heal(store);
                // Lifting the fault saves nothing by itself; the next successful write takes all
                // kept values along.
                EXPECT_TRUE(store.SetInt("coin", 7));
                EXPECT_EQ(store.UnsavedCount(), 0u);
                EXPECT_EQ(SettingsLines(log, LogLevel::Info, "settings store: writes work again"),
                          size_t(outage + 1));
                EXPECT_EQ(InFile(File(), bigKey), big);
                EXPECT_EQ(InFile(File(), "coin"), "7");
                EXPECT_EQ(InFile(File(), "name"), std::nullopt);
                // Put back so that the next outage has something to delete again.
                ASSERT_TRUE(store.SetString("name", "Ada"));
            }
        }
        EXPECT_EQ(SettingsLines(log, LogLevel::Error), 2u);
    }
}

// A failure in mid-group must undo the writes before it in the file, while memory keeps them all
// for a later commit.
TEST_F(SettingsTransactionTest, AGroupThatFailsIsRolledBackWholeAndSavedWholeLater) {
    LogCapture log;
    SettingsStore store(File());
    ASSERT_TRUE(store.SetInt("coin", 100));
    ASSERT_TRUE(store.RunPragma("max_page_count = 1"));
    {
        SettingsStore::Transaction purchase(store);
        // Small enough for the pages already there, so it succeeds at first.
        EXPECT_TRUE(store.SetInt("itemState2", 1));
        EXPECT_FALSE(store.SetString("receipt", Big('r'))); // the file cannot grow
        // Refused although it needs no more room: once one write has failed, the group is lost.
        EXPECT_FALSE(store.SetInt("coin", 0));
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_EQ(InFile(File(), "itemState2"), std::nullopt); // the write before the failure too
    EXPECT_EQ(InFile(File(), "coin"), "100");
    EXPECT_EQ(store.GetInt("itemState2"), 1);
    EXPECT_EQ(store.GetInt("coin"), 0);
    EXPECT_EQ(SettingsLines(log, LogLevel::Error, "settings store: disk full"), 1u);

    // While the disk is full a later group fails at its first write; the earlier one stays kept.
    {
        SettingsStore::Transaction next(store);
        EXPECT_FALSE(store.SetInt("day", 3));
    }
    // itemState2, receipt and coin from the first group, day from the second.
    EXPECT_EQ(store.UnsavedCount(), 4u);
    ASSERT_TRUE(store.RunPragma("max_page_count = 1000000"));
    {
        SettingsStore::Transaction later(store);
        EXPECT_TRUE(store.SetInt("mCoinv", 100));
        // The kept values travel inside the new group's transaction, so they too stay invisible
        // until it commits.
        EXPECT_EQ(InFile(File(), "itemState2"), std::nullopt);
        EXPECT_TRUE(later.Commit());
    }
    EXPECT_EQ(InFile(File(), "itemState2"), "1");
    EXPECT_EQ(InFile(File(), "coin"), "0");
    EXPECT_EQ(InFile(File(), "day"), "3");
    EXPECT_EQ(InFile(File(), "mCoinv"), "100");
    EXPECT_EQ(store.UnsavedCount(), 0u);
    // The second failed group belonged to the same outage and added no line.
    EXPECT_EQ(SettingsLines(log, LogLevel::Error), 1u);
    EXPECT_EQ(SettingsLines(log, LogLevel::Info, "settings store: writes work again"), 1u);
}

// Two ways to save kept values without another write: an explicit checkpoint and the closing of
// the store.
TEST_F(SettingsTransactionTest, KeptValuesAreSavedAtACheckpointOrWhenTheStoreCloses) {
    LogCapture log;
    {
        SettingsStore store(File());
        ASSERT_TRUE(store.RunPragma("query_only = 1"));
        EXPECT_FALSE(store.SetInt("coin", 1));
        ASSERT_TRUE(store.RunPragma("query_only = 0"));
        store.Checkpoint();
        EXPECT_EQ(store.UnsavedCount(), 0u);
        EXPECT_EQ(InFile(File(), "coin"), "1");

        // The same again without a checkpoint, leaving the save to the destructor.
        ASSERT_TRUE(store.RunPragma("query_only = 1"));
        EXPECT_FALSE(store.SetInt("coin", 2));
        ASSERT_TRUE(store.RunPragma("query_only = 0"));
    }
    EXPECT_EQ(InFile(File(), "coin"), "2");
    {
        SettingsStore store(File());
        ASSERT_TRUE(store.RunPragma("query_only = 1"));
        EXPECT_FALSE(store.SetInt("coin", 3));
    }
    // Still refused at the close: the loss is said, not hidden.
    EXPECT_EQ(InFile(File(), "coin"), "2");
    // The value 3 is the one lost; the file keeps the 2 from the earlier close.
    EXPECT_EQ(SettingsLines(log, LogLevel::Error, "1 kept value could not be saved"), 1u);
}

TEST_F(SettingsTransactionTest, AValueOfTheWrongTypeIsSaidOncePerKeyAndGivesTheDefault) {
    struct Case {
        const char* key;
        // Pasted into the statement as an SQL literal, so text carries its own quotes and x'..'
        // makes a blob.
        const char* sqlValue; // as stored by an outside edit
        PrefKind kind;
        std::function<bool(SettingsStore&)> readsDefault;
        const char* said;
    };
    // No value is converted to fit: 2.5 is not cut to 2, and the integer 1 is not read as 1.0.
    // 1099511627776 is 2 to the power of 40, too large for a 32-bit integer, so its kind is Other.
    const Case cases[] = {
        {"curFood", "'abc'", PrefKind::Text, [](SettingsStore& s) { return s.GetInt("curFood", -1) == -1; },
         "'curFood' in"},
        {"coin", "2.5", PrefKind::Float, [](SettingsStore& s) { return s.GetInt("coin", 0) == 0; },
         "holds a float where an integer is read; the default 0 is used"},
        {"day", "1099511627776", PrefKind::Other, [](SettingsStore& s) { return s.GetInt("day", 0) == 0; },
         "holds 1099511627776 (beyond the 32-bit range) where an integer is read"},
        {"itemState2", "x'01ff'", PrefKind::Other,
         [](SettingsStore& s) { return s.GetInt("itemState2", -1) == -1; }, "holds bytes"},
        {"systemLanguage", "3", PrefKind::Int,
         [](SettingsStore& s) { return s.GetString("systemLanguage", "Chinese") == "Chinese"; },
         "where text is read; the default \"Chinese\" is used"},
        {"volume", "1", PrefKind::Int, [](SettingsStore& s) { return s.GetFloat("volume", 0.5f) == 0.5f; },
         "holds an integer where a float is read"},
    };
    { SettingsStore create(File()); }
    // Needs the prefs table, which the short-lived store above has created.
    for (const auto& c : cases)
        RunSql(File(), std::string("INSERT INTO prefs VALUES('") + c.key + "', " + c.sqlValue + ")");
    SettingsStore store(File());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        EXPECT_EQ(store.KindOf(c.key), c.kind);
        EXPECT_EQ(log.Lines().size(), 0u); // asking the kind says nothing
        EXPECT_TRUE(c.readsDefault(store));
        // The second read gives the default again but must not add a second line.
        EXPECT_TRUE(c.readsDefault(store));
        EXPECT_EQ(SettingsLines(log, LogLevel::Error, c.said), 1u);
        EXPECT_EQ(SettingsLines(log, LogLevel::Error, std::string("'") + c.key + "'"), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_EQ(store.KindOf("missing"), PrefKind::Missing);
    EXPECT_EQ(store.GetInt("missing", 4), 4);
}

} // namespace
