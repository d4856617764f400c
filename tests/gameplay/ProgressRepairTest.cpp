// Saved progress that an outside edit, an older version or a process killed between two writes
// may leave: bad values are reported with their key and replaced by the default, missions
// behind what they measure are brought up to it, and writes that belong together commit once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "engine/core/Prefs.h"

using gameplaytest::GameplayTest;

namespace {

// Stored values written straight into the file, as an outside edit would: SQL literals.
struct Stored {
    const char* key;
    // Goes into the statement as it stands, so a text value brings its own quotes: 'lots' is text,
    // x'02' is bytes and -5 is an integer.
    const char* sql;
};

// Each case follows the same path: Store fills the file, StartManager loads and repairs it,
// InStore shows what was left behind, and Restart removes the manager but keeps the file for the
// next start.
class ProgressRepairTest : public GameplayTest {
protected:
    // Empties the progress and writes the given values through a connection of its own, bypassing
    // the store's typed setters, which could not produce most of these values. Call it while no
    // manager is running, since progress is read and repaired at the start.
    void Store(const std::vector<Stored>& values) {
        store().DeleteAll();
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper only, which is why it returns void; the calling
        // test goes on.
        ASSERT_EQ(sqlite3_open(store().File().c_str(), &db), SQLITE_OK);
        for (const Stored& v : values) {
            std::string sql =
                std::string("INSERT OR REPLACE INTO prefs VALUES('") + v.key + "', " + v.sql + ")";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    // The stored value as text; nullopt when absent.
    std::optional<std::string> InStore(const std::string& key) {
        // The kind is asked first because GetInt alone could not tell an absent key from one that
        // holds the default.
        switch (store().KindOf(key)) {
        case engine::PrefKind::Int:
            return std::to_string(store().GetInt(key));
        case engine::PrefKind::Missing:
            return std::nullopt;
        default:
            // A value of another type gives a text that matches no expected value, so a bad value
            // left in place fails the comparison.
            return "?";
        }
    }
    void Restart() {
        // The order matters: the instance is needed to find the object, the frame lets the
        // destruction finish, and only then is the pointer cleared, so that the next StartManager
        // begins without the old manager.
        engine::Destroy(GameManager::Instance()->gameObject());
        engine.StepFrames(1);
        GameManager::SetInstance(nullptr);
    }
};

size_t ProgressLines(const engine::LogCapture& log, engine::LogLevel level) {
    size_t n = 0;
    for (const auto& line : log.Lines())
        n += line.tag == "progress" && line.level == level;
    return n;
}

TEST_F(ProgressRepairTest, ABadStoredValueIsReportedWithItsKeyOnceAndReplacedByTheDefault) {
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        const char* key;  // the one reported
        const char* said; // what its line says
        // A pointer to the member that the bad value would have landed in, so that one loop can
        // check coins, day, food and weapon.
        int PlayerData::*field;
        int loaded;
        // Bad coins and days are removed from the store, leaving nullopt, while the equipped food
        // and weapon are written back with their defaults, -1 and 1.
        std::optional<std::string> after; // in the store once started
    };
    // Covers wrong sign, wrong type, a value too large (1099511627776 is 2 to the power 40) and
    // ids that break a rule. In the weapon-as-food case item 2 is owned, so owning the id is not
    // enough; it also has to be a food.
    const Case cases[] = {
        {"negative coins",
         {{"coin", "-5"}},
         "coin",
         "= -5 is not 0 or more",
         &PlayerData::coin,
         0,
         std::nullopt},
        {"coins as text",
         {{"coin", "'lots'"}},
         "coin",
         "holds text, not an integer",
         &PlayerData::coin,
         0,
         std::nullopt},
        {"coins past 32 bits",
         {{"coin", "1099511627776"}},
         "coin",
         "holds a value of no known type",
         &PlayerData::coin,
         0,
         std::nullopt},
        {"negative day", {{"day", "-1"}}, "day", "= -1 is not 0 or more", &PlayerData::day, 0, std::nullopt},
        {"day as a float",
         {{"day", "2.5"}},
         "day",
         "holds a float, not an integer",
         &PlayerData::day,
         0,
         std::nullopt},
        {"food -5",
         {{"curFood", "-5"}},
         "curFood",
         "= -5 is neither -1 (none) nor an owned food",
         &PlayerData::curFoodId,
         -1,
         "-1"},
        {"food as text",
         {{"curFood", "'bread'"}},
         "curFood",
         "holds text, not an integer",
         &PlayerData::curFoodId,
         -1,
         "-1"},
        {"food not owned",
         {{"curFood", "101"}},
         "curFood",
         "= 101 is neither -1 (none) nor an owned food",
         &PlayerData::curFoodId,
         -1,
         "-1"},
        {"a weapon as food",
         {{"curFood", "2"}, {"itemState2", "1"}},
         "curFood",
         "nor an owned food",
         &PlayerData::curFoodId,
         -1,
         "-1"},
        {"weapon as bytes",
         {{"curWeapon", "x'02'"}},
         "curWeapon",
         "holds a value of no known type",
         &PlayerData::curWeaponId,
         1,
         "1"},
        {"weapon not owned",
         {{"curWeapon", "2"}},
         "curWeapon",
         "= 2 is a weapon not owned",
         &PlayerData::curWeaponId,
         1,
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        // Opened after the values are stored and before the start, so it holds what loading them
        // reports.
        engine::LogCapture log;
        GameManager* gm = StartManager();
        EXPECT_EQ(gm->playerData.*c.field, c.loaded);
        // The closing quote and the space keep a longer key that begins the same way from being
        // counted.
        EXPECT_EQ(log.Count(std::string("progress: stored '") + c.key + "' "), 1u);
        EXPECT_TRUE(log.Contains(c.said));
        // Counts the errors for all keys, so a start that also complained about an untouched value
        // would fail here.
        EXPECT_EQ(ProgressLines(log, engine::LogLevel::Error), 1u);
        EXPECT_EQ(InStore(c.key), c.after);

        // Repaired for good: the next start has nothing to say.
        Restart();
        // Drops the lines of the first start; otherwise its error would be counted against the
        // second.
        log.Clear();
        gm = StartManager();
        EXPECT_EQ(gm->playerData.*c.field, c.loaded);
        EXPECT_EQ(ProgressLines(log, engine::LogLevel::Error), 0u);
        Restart();
    }
}

TEST_F(ProgressRepairTest, BadItemStatesAndMissionValuesFallBackToTheirDefaults) {
    struct Case {
        const char* name;
        Stored stored;
        const char* said;
    };
    const Case cases[] = {
        {"item state 7", {"itemState2", "7"}, "stored 'itemState2' = 7 is not 1 or -1"},
        {"item state 0", {"itemState101", "0"}, "stored 'itemState101' = 0 is not 1 or -1"},
        {"item state as bytes",
         {"itemState2", "x'00'"},
         "stored 'itemState2' holds a value of no known type"},
        {"negative mission value", {"mCoinv", "-3"}, "stored 'mCoinv' = -3 is not 0 or more"},
        {"mission value as text", {"mDayv", "'two'"}, "stored 'mDayv' holds text, not an integer"},
        {"finished flag as text", {"mWeaponf", "'yes'"}, "stored 'mWeaponf' holds text, not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store({c.stored});
        engine::LogCapture log;
        GameManager* gm = StartManager();
        EXPECT_TRUE(log.Contains(c.said));
        EXPECT_EQ(ProgressLines(log, engine::LogLevel::Error), 1u);
        // The bad entry is deleted, not overwritten with the default, so a later start finds the
        // key absent and nothing to report.
        EXPECT_EQ(InStore(c.stored.key), std::nullopt);
        // Both items and all four missions are checked in every case, so one bad value may not
        // disturb the others either.
        EXPECT_EQ(gm->GetItemState(2), -1);
        EXPECT_EQ(gm->GetItemState(101), -1);
        for (MissionType mt : {MissionType::Weapon, MissionType::Food, MissionType::Coin, MissionType::Day}) {
            EXPECT_EQ(gm->GetMissionCurCount(mt), 0);
            EXPECT_FALSE(gm->IsMissionFinish(mt));
        }
        Restart();
    }
}

// The test missions: Weapon 2, Food 2, Coin 100, Day 3; weapon 1 and food 102 cost nothing.
TEST_F(ProgressRepairTest, AMissionBehindWhatItMeasuresIsBroughtUpAndFinishedAtItsTarget) {
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        MissionType mt;
        // The count expected after the repair. It is not cut off at the target: 150 coins against
        // a target of 100 stay 150.
        int value;
        bool finished;
        const char* said; // nullptr: nothing to repair
    };
    // Owned items count together with the free ones: buying weapon 2 gives 2 with the free weapon
    // 1, and buying food 101 gives 2 with the free food 102. A missing mission value counts as 0,
    // as in the day case, where 0 is behind 5.
    const Case cases[] = {
        {"killed between value and flag",
         {{"mWeaponv", "2"}},
         MissionType::Weapon,
         2,
         true,
         "stored 'mWeaponv' = 2 reaches the target 2 but 'mWeaponf' was not set"},
        {"coin value past the target",
         {{"mCoinv", "150"}},
         MissionType::Coin,
         150,
         true,
         "reaches the target 100"},
        {"below the target", {{"mDayv", "2"}, {"day", "2"}}, MissionType::Day, 2, false, nullptr},
        {"flag already set", {{"mWeaponv", "2"}, {"mWeaponf", "1"}}, MissionType::Weapon, 2, true, nullptr},
        {"coin mission behind the balance",
         {{"coin", "120"}, {"mCoinv", "50"}},
         MissionType::Coin,
         120,
         true,
         "stored 'mCoinv' = 50 is behind 120"},
        {"day mission behind the day",
         {{"day", "5"}},
         MissionType::Day,
         5,
         true,
         "stored 'mDayv' = 0 is behind 5"},
        {"a weapon bought, not counted",
         {{"itemState2", "1"}, {"mWeaponv", "1"}},
         MissionType::Weapon,
         2,
         true,
         "stored 'mWeaponv' = 1 is behind 2"},
        {"a food bought, not counted",
         {{"itemState101", "1"}},
         MissionType::Food,
         2,
         true,
         "stored 'mFoodv' = 0 is behind 2"},
        // Nothing bought yet: the free items are not counted before the first purchase.
        {"a first start", {}, MissionType::Weapon, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        engine::LogCapture log;
        GameManager* gm = StartManager();
        // The mission's name forms its keys: Weapon gives mWeaponv for the value and mWeaponf for
        // the finished flag.
        const std::string type(engine::EnumName(c.mt));
        EXPECT_EQ(gm->GetMissionCurCount(c.mt), c.value);
        EXPECT_EQ(gm->IsMissionFinish(c.mt), c.finished);
        // A count of 0 has to leave no key behind, so a first start writes no mission values.
        EXPECT_EQ(InStore("m" + type + "v"), c.value ? std::optional(std::to_string(c.value)) : std::nullopt);
        EXPECT_EQ(InStore("m" + type + "f"), c.finished ? std::optional<std::string>("1") : std::nullopt);
        if (c.said) {
            EXPECT_TRUE(log.Contains(c.said));
        }
        // A warning has to appear exactly when a repair is expected. A mission that lags behind is
        // logged as a warning, unlike a bad value, which is an error.
        EXPECT_EQ(ProgressLines(log, engine::LogLevel::Warning) > 0, c.said != nullptr);
        EXPECT_EQ(ProgressLines(log, engine::LogLevel::Error), 0u);
        Restart();
    }
}

// One commit each: a kill can then only keep all of such a change or none of it.
TEST_F(ProgressRepairTest, WritesThatBelongTogetherCommitOnce) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        void (*act)(GameManager&);
        // The keys that have to exist after the change. Reaching a target adds the finished flag:
        // 40 coins write two keys, 100 coins write three.
        std::vector<const char*> written;
    };
    const Case cases[] = {
        {"coins earned", [](GameManager& gm) { gm.AddCoin(40); }, {"coin", "mCoinv"}},
        {"coins reaching the Coin mission",
         [](GameManager& gm) { gm.AddCoin(100); },
         {"coin", "mCoinv", "mCoinf"}},
        {"a new day reaching the Day mission",
         [](GameManager& gm) { gm.AddDay(3); },
         {"day", "mDayv", "mDayf"}},
        {"an item bought", [](GameManager& gm) { gm.GetItem(2); }, {"itemState2", "mWeaponv", "mWeaponf"}},
        {"a mission value at its target",
         [](GameManager& gm) { gm.UpdateMissionValue(MissionType::Food, 2); },
         {"mFoodv", "mFoodf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store({});
        GameManager* gm = StartManager();
        // Taken after the start, because the start writes the equipment back and its commit must
        // not be counted with the change under test.
        const auto before = store().CommitCount();
        c.act(*gm);
        // Exactly one more: a second commit would leave a moment at which a kill could separate a
        // value from its flag.
        EXPECT_EQ(store().CommitCount(), before + 1);
        for (const char* key : c.written)
            EXPECT_TRUE(store().HasKey(key)) << key;
        Restart();
    }

    // A start that repairs several values and writes the equipment back commits once too.
    Store({{"coin", "-5"}, {"curFood", "'bread'"}, {"mWeaponv", "2"}, {"day", "4"}});
    // Taken before the start this time, since the repairs made by the start are what is being
    // counted.
    const auto before = store().CommitCount();
    StartManager();
    EXPECT_EQ(store().CommitCount(), before + 1);
    // The weapon count of 2 is at its target, so the flag is added, and the day mission is raised
    // from nothing to the stored day 4. Both belong to the single commit counted above.
    EXPECT_EQ(InStore("mWeaponf"), "1");
    EXPECT_EQ(InStore("mDayv"), "4");
}

} // namespace
