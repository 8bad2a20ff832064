// A simulated minute of autopilot flight in the shipped gameplay scene,
// headless: how much faster than real time the whole game runs.

#include <benchmark/benchmark.h>

#include <sstream>

#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
void BM_SimulatedMinuteOfFlight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PlayerPrefs::DeleteAll();
        // The balloon level: its countdown keeps the aeroplane flying for the whole minute.
        PlayerPrefs::SetInt("CurrentLevel", 4);
        std::ostringstream out;
        GameApp::Config config;
        config.contentDir = PROPWASH_CONTENT_DIR;
        config.scene = 1;
        config.seed = 5;
        config.out = &out;
        GameApp app(config);
        std::string error;
        if (!app.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ScenarioRunner runner(app);
        ScenarioScript takeOff;
        ScenarioScript::Parse("wait 4.5\nclick ObjDialoguebg/Panel/OK\nautopilot on\n", "bench", takeOff, error);
        runner.Run(takeOff);
        state.ResumeTiming();
        for (int frame = 0; frame < 60 * 60; ++frame) app.Step(1.0 / 60.0);
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedMinuteOfFlight)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
