// A simulated minute of autopilot flight in the shipped gameplay scene,
// headless: how much faster than real time the whole game runs. The pilot
// flies the balloon level with the on-screen stick, as a player would.
//
// And the heap allocations the autopilot itself makes, level by level: it
// runs before every frame of a scripted flight, outside the game's frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/pilot/Autopilot.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "bench/support/AllocationCounter.h"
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

GameApp::Config BenchConfig(std::ostream& out) {
    GameApp::Config config;
    config.contentDir = PROPWASH_CONTENT_DIR;
    config.scene = 1;
    config.seed = 5;
    config.out = &out;
    return config;
}

// The gameplay scene loaded again on `level`, OK pressed and the autopilot
// engaged, with the joystick (scheme 1) or the tilt (2) chosen beforehand, so
// the scheme chooser does not cover the controls.
bool TakeOff(GameApp& app, int level, std::string& error, int scheme = 1) {
    const std::string script = "set-pref int ControllerType " + std::to_string(scheme) +
                               "\nset-pref int CurrentLevel " + std::to_string(level) +
                               "\nset-pref int Unlocked_Levels " + std::to_string(level + 1) +
                               "\nload-scene 1\nwait 4.5\nclick ObjDialoguebg/Panel/OK\nautopilot on\n";
    ScenarioRunner runner(app);
    ScenarioScript takeOff;
    if (!ScenarioScript::Parse(script, "bench", takeOff, error)) return false;
    const ScenarioRunner::Outcome tookOff = runner.Run(takeOff);
    error = tookOff.message;
    return tookOff.ok;
}

void BM_SimulatedMinuteOfFlight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::ostringstream out;
        GameApp app(BenchConfig(out));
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
        if (!TakeOff(app, level, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        for (int frame = 0; frame < 60 * 60; ++frame) app.Step(1.0 / 60.0);
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedMinuteOfFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's own pilot, with the allocations made inside its Drive counted.
class CountingPilot : public Autopilot {
public:
    explicit CountingPilot(std::unique_ptr<Autopilot> pilot) : pilot_(std::move(pilot)) {}
    bool available() const override { return pilot_->available(); }
    std::string name() const override { return pilot_->name(); }
    void Engage() override { pilot_->Engage(); }
    void Disengage() override { pilot_->Disengage(); }
    bool Crash() override { return pilot_->Crash(); }
    void Drive(float unscaledDeltaTime) override {
        const long long before = AllocationCounter::Count();
        pilot_->Drive(unscaledDeltaTime);
        const long long made = AllocationCounter::Count() - before;
        if (!counting) return;
        allocations += made;
        drives += 1;
        if (made > 0) allocatingDrives += 1;
    }

    bool counting = false;
    long long allocations = 0, drives = 0, allocatingDrives = 0;

private:
    std::unique_ptr<Autopilot> pilot_;
};

// Every level flown for kSeconds after a second's warm-up (the pilot's
// first look at a level fills its lists), with the stick and with the tilt.
void BM_AutopilotAllocations(benchmark::State& state) {
    constexpr int kSeconds = 40;
    long long allocations = 0, drives = 0, allocatingDrives = 0;
    for (auto _ : state) {
        int levels = 1;
        for (int flight = 0; flight < 2 * levels; ++flight) {
            const int level = flight / 2;
            const int scheme = flight % 2 + 1;
            std::ostringstream out;
            GameApp app(BenchConfig(out));
            std::string error;
            if (!app.Start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            if (const GameHandler* gh = GameHandler::gh.get()) levels = static_cast<int>(gh->Levels.size());
            auto owned = std::make_unique<CountingPilot>(Autopilot::Create());
            CountingPilot* pilot = owned.get();
            app.SetAutopilot(std::move(owned));
            const std::string name = "level_" + std::to_string(level) + (scheme == 1 ? "_stick" : "_tilt");
            if (!TakeOff(app, level, error, scheme)) {
                state.SkipWithError((name + ": " + error).c_str());
                return;
            }
            for (int frame = 0; frame < 60; ++frame) app.Step(1.0 / 60.0);
            pilot->counting = true;
            for (int frame = 0; frame < 60 * kSeconds; ++frame) app.Step(1.0 / 60.0);
            if (pilot->allocations > 0) state.counters[name] = static_cast<double>(pilot->allocations);
            allocations += pilot->allocations;
            drives += pilot->drives;
            allocatingDrives += pilot->allocatingDrives;
        }
    }
    state.counters["allocations_per_drive"] =
        drives ? static_cast<double>(allocations) / static_cast<double>(drives) : 0.0;
    state.counters["drives_allocating"] = static_cast<double>(allocatingDrives);
    state.counters["drives"] = static_cast<double>(drives);
}
BENCHMARK(BM_AutopilotAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
