#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/SqliteKeyStore.h"

namespace {

namespace fs = std::filesystem;

// One committed integer write to a save file, as the game makes when coins change.
void BM_KeyStoreWrite(benchmark::State& state) {
    std::string folder = (fs::temp_directory_path() / "busline-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        auto opened = bl::SqliteKeyStore::open(fs::path(folder) / "save.db");
        if (!opened.problem.empty()) {
            state.SkipWithError(opened.problem.c_str());
        }
        int coins = 0;
        for (auto _ : state) {
            opened.store->writeInt("coins", ++coins);
            // The game folds the log into the file at scene loads; doing the same off the
            // clock keeps the log the size it has in play.
            if (coins % 1000 == 0) {
                state.PauseTiming();
                opened.store->flush();
                state.ResumeTiming();
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_KeyStoreWrite)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
