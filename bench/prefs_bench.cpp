// PlayerPrefs costs: a committed SetInt against a real store file, a
// two-write Transaction (an aeroplane purchase), and a GetInt served from
// memory. Goals: SetInt median under 100 us, GetInt under 50 ns. The store lives under TMPDIR (or /tmp); point TMPDIR at the disk you
// care about.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace {

// A fresh data folder with an open store in it; empty when that failed.
std::filesystem::path OpenScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "propwash-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    if (PlayerPrefs::Open(pattern)) return pattern;
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return {};
}

void RemoveScratchStore(const std::filesystem::path& folder) {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// A store the size of a real save: settings, per-level bests, unlocks.
void FillTypicalStore() {
    for (int level = 0; level < 60; ++level) {
        PlayerPrefs::SetInt("level." + std::to_string(level) + ".stars", level % 4);
        PlayerPrefs::SetFloat("level." + std::to_string(level) + ".best_time", 30.0f + level);
    }
    PlayerPrefs::SetString("pilot.name", "Ada");
    PlayerPrefs::SetInt("coins", 1200);
}

void BM_SetIntCommitted(benchmark::State& state) {
    const std::filesystem::path folder = OpenScratchStore();
    if (folder.empty()) {
        state.SkipWithError("could not open a store file");
        return;
    }
    FillTypicalStore();
    std::vector<double> callMicros;
    callMicros.reserve(1 << 16);
    int32_t value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PlayerPrefs::SetInt("coins", ++value);
        const auto end = std::chrono::steady_clock::now();
        if (callMicros.size() < callMicros.capacity())
            callMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // The per-call median; checkpoints make the mean a poor summary of a commit.
    if (!callMicros.empty()) {
        std::nth_element(callMicros.begin(), callMicros.begin() + callMicros.size() / 2, callMicros.end());
        state.counters["call_median_us"] = callMicros[callMicros.size() / 2];
    }
    RemoveScratchStore(folder);
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PurchaseTransaction(benchmark::State& state) {
    const std::filesystem::path folder = OpenScratchStore();
    if (folder.empty()) {
        state.SkipWithError("could not open a store file");
        return;
    }
    FillTypicalStore();
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        PlayerPrefs::Transaction([value] {
            PlayerPrefs::SetInt("Unlocked_Planes1", value);
            PlayerPrefs::SetInt("coins", -value);
        });
    }
    RemoveScratchStore(folder);
}
BENCHMARK(BM_PurchaseTransaction)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntFromMemory(benchmark::State& state) {
    const std::filesystem::path folder = OpenScratchStore();
    FillTypicalStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("level.42.stars"));
    }
    RemoveScratchStore(folder);
}
BENCHMARK(BM_GetIntFromMemory)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntMissingKey(benchmark::State& state) {
    const std::filesystem::path folder = OpenScratchStore();
    FillTypicalStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("level.42.never_set", 7));
    }
    RemoveScratchStore(folder);
}
BENCHMARK(BM_GetIntMissingKey)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
