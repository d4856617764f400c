// Cost of one committed settings write (a coin balance going up) and of one read, on a real
// file: numbers depend on the file system of the temporary directory. The write is compared
// with a bare sqlite3 upsert with the same pragmas (WAL, synchronous=NORMAL, no automatic
// checkpoints) into a file beside it, one of each per iteration: floor_us and ratio.
#include "engine/core/SettingsStore.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each benchmark its own directory, with the process id in the name so that parallel runs do
// not share files.
struct TempStore {
    fs::path dir;
    engine::SettingsStore* store = nullptr;

    explicit TempStore(const char* name)
        : dir(fs::temp_directory_path() / ("bench-settings-" + std::to_string(getpid()) + "-" + name)) {
        // A directory left behind by an earlier process with the same id would bring its old rows
        // into this run.
        fs::remove_all(dir);
        store = new engine::SettingsStore(dir / "settings.db");
    }
    ~TempStore() {
        // The store goes first: it must be gone before the directory holding its database is
        // removed.
        delete store;
        fs::remove_all(dir);
    }
};

/// The floor: the same upsert through sqlite3 alone.
struct BareSqlite {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    // Return codes are not looked at here. If the open or the table creation fails, the upsert
    // cannot be prepared and `set` stays null, which BM_SetInt tests.
    explicit BareSqlite(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &set, nullptr);
    }
    ~BareSqlite() {
        // Finalized before closing, because sqlite3_close refuses a connection that still has live
        // statements.
        sqlite3_finalize(set);
        sqlite3_close(db);
    }
    // Runs outside any explicit transaction, so the single step both executes the upsert and
    // commits it. The reset ends the statement, which sqlite3 requires before the next call can
    // bind new values.
    bool Write(int value) {
        sqlite3_bind_text(set, 1, "coins", -1, SQLITE_STATIC);
        sqlite3_bind_int(set, 2, value);
        bool ok = sqlite3_step(set) == SQLITE_DONE;
        sqlite3_reset(set);
        return ok;
    }
};

// Takes a copy because nth_element reorders its input. An even count yields the upper of the two
// middle values: {4, 1, 3, 2} gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_SetInt(benchmark::State& state) {
    TempStore t("set");
    BareSqlite bare(t.dir / "bare.db");
    int coins = 0;
    bool bareOk = bare.set != nullptr;
    std::vector<double> ours, floor;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(t.store->SetInt("coins", ++coins));
        auto t1 = std::chrono::steady_clock::now();
        // Write stands left of && so that it still runs after a failure; the other way round,
        // short-circuiting would time an empty statement.
        bareOk = bare.Write(coins) && bareOk;
        auto t2 = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        // Manual time is given in seconds and covers the store's write alone, so the bare write in
        // the same iteration does not count towards the reported time.
        state.SetIterationTime(us / 1e6);
        ours.push_back(us);
        floor.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    if (!t.store->IsPersistent() || t.store->GetInt("coins") != coins || !bareOk)
        state.SkipWithError("writes were lost");
    state.counters["median_us"] = Median(ours);
    state.counters["floor_us"] = Median(floor);
    // The lower bound keeps the division defined when the floor's median is 0.
    state.counters["ratio"] = Median(ours) / std::max(1e-9, Median(floor));
}
BENCHMARK(BM_SetInt)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    TempStore t("get");
    // A hundred other keys go in first, so the read picks one key out of 101.
    for (int i = 0; i < 100; ++i)
        t.store->SetInt("key" + std::to_string(i), i);
    t.store->SetInt("coins", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.store->GetInt("coins"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
