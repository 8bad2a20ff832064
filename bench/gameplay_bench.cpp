// A simulated minute of autopilot flight in the shipped gameplay scene,
// headless: how much faster than real time the whole game runs. The pilot
// flies the balloon level with the on-screen stick, as a player would.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/core/GameObject.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"

namespace {

// The balloon level: its countdown keeps the aeroplane flying for the whole minute.
int BalloonLevel() {
    const GameHandler* gh = GameHandler::gh.get();
    if (!gh) return -1;
    for (std::size_t i = 0; i < gh->Levels.size(); ++i) {
        const GameObject* level = gh->Levels[i].get();
        const auto* handler = level ? level->GetComponent<LevelHandler>() : nullptr;
        if (handler && handler->isTimerBaloonLevel) return static_cast<int>(i);
    }
    return -1;
}

void BM_SimulatedMinuteOfFlight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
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
        const int level = BalloonLevel();
        if (level < 0) {
            state.SkipWithError("the gameplay scene has no balloon level");
            return;
        }
        // The joystick scheme chosen, so the scheme chooser does not cover the stick.
        const std::string script = "set-pref int ControllerType 1\nset-pref int CurrentLevel " + std::to_string(level) +
                                   "\nset-pref int Unlocked_Levels " + std::to_string(level + 1) +
                                   "\nload-scene 1\nwait 4.5\nclick ObjDialoguebg/Panel/OK\nautopilot on\n";
        ScenarioRunner runner(app);
        ScenarioScript takeOff;
        ScenarioScript::Parse(script, "bench", takeOff, error);
        const ScenarioRunner::Outcome tookOff = runner.Run(takeOff);
        if (!tookOff.ok) {
            state.SkipWithError(tookOff.message.c_str());
            return;
        }
        state.ResumeTiming();
        for (int frame = 0; frame < 60 * 60; ++frame) app.Step(1.0 / 60.0);
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedMinuteOfFlight)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
