// Cost of one committed settings write (a coin balance going up) and of one read, on a real
// file: numbers depend on the file system of the temporary directory.
#include "engine/core/SettingsStore.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TempStore {
    fs::path dir;
    engine::SettingsStore* store = nullptr;

    explicit TempStore(const char* name)
        : dir(fs::temp_directory_path() / ("bench-settings-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(dir);
        store = new engine::SettingsStore(dir / "settings.db");
    }
    ~TempStore() {
        delete store;
        fs::remove_all(dir);
    }
};

void BM_SetInt(benchmark::State& state) {
    TempStore t("set");
    int coins = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.store->SetInt("coins", ++coins));
    if (!t.store->IsPersistent() || t.store->GetInt("coins") != coins)
        state.SkipWithError("writes were lost");
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    TempStore t("get");
    for (int i = 0; i < 100; ++i)
        t.store->SetInt("key" + std::to_string(i), i);
    t.store->SetInt("coins", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.store->GetInt("coins"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
