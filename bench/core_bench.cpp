// Engine core costs, each against the hand-written code it replaces:
// - Update dispatch over 500 behaviours among 2,000 objects, against a plain
//   loop of virtual calls over the same behaviours. Goal: ratio at most 2.
// - Heap allocations in a steady frame with 500 updating behaviours and 100
//   running routines. Goal: zero.
// - Routine resumes against hand-written state machines doing the same waits.
//   Goal: ratio at most 2, for the runtime's own scheduler as the game runs
//   it (BM_RoutineResume). BM_RoutineResumeOwnScheduler shows what a
//   scheduler of its own costs: it looks every owner up before a resume.
// Ratios are measured in the same run, interleaved, so machine noise hits
// both sides alike.

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"

namespace {

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// A behaviour with a little real work in Update, so neither side is empty.
class Spinner : public Behaviour {
public:
    float value = 1;
    int updates = 0;
    void Update() override {
        value = value * 0.999f + 0.5f;
        ++updates;
    }
};

// 2,000 objects in a small hierarchy, every fourth with a Spinner.
std::vector<Behaviour*> BuildSpinners(Runtime& rt, int objects, int every) {
    std::vector<Behaviour*> spinners;
    rt.BuildScene("bench", [&] {
        GameObject* root = nullptr;
        for (int i = 0; i < objects; ++i) {
            if (i % 50 == 0) root = GameObject::Create("Group");
            GameObject* go = GameObject::Create("Object", root->transform);
            if (i % every == 0) spinners.push_back(go->AddComponent<Spinner>());
        }
    });
    return spinners;
}

void BM_UpdateDispatch(benchmark::State& state) {
    Runtime rt;
    std::vector<Behaviour*> spinners = BuildSpinners(rt, 2000, 4);
    double engineNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        rt.RunUpdatePassForBenchmark();
        auto t1 = Clock::now();
        for (Behaviour* b : spinners) b->Update();
        auto t2 = Clock::now();
        engineNs += Nanoseconds(t1 - t0);
        plainNs += Nanoseconds(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["behaviours"] = static_cast<double>(spinners.size());
    state.counters["engine_ns"] = engineNs / n;
    state.counters["plain_ns"] = plainNs / n;
    state.counters["ratio"] = engineNs / plainNs;
}
BENCHMARK(BM_UpdateDispatch);

class Looper : public Behaviour {
public:
    int laps = 0;
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++laps;
        }
    }
    Routine EveryFewSeconds() {
        for (;;) {
            co_await WaitForSeconds(0.05);
            ++laps;
        }
    }
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Runtime rt;
    BuildSpinners(rt, 2000, 4);
    Looper* looper = nullptr;
    rt.BuildScene("routines", [&] { looper = GameObject::Create("Looper")->AddComponent<Looper>(); });
    for (int i = 0; i < 50; ++i) {
        looper->StartCoroutine(looper->EveryFrame());
        looper->StartCoroutine(looper->EveryFewSeconds());
    }
    rt.RunFrames(120);  // past every first-time growth
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCounter::Count();
        rt.RunFrames(1);
        allocations += AllocationCounter::Count() - before;
    }
    state.counters["running_routines"] = static_cast<double>(rt.routines().runningCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations);

// The hand-written equivalent of a routine that alternates a one-frame wait
// and a 0.05 s game-time wait.
struct WaitMachine {
    int state = 0;
    int64_t frame = 0;
    double due = 0;
    int laps = 0;
    void Step(int64_t now, double time) {
        if (now <= frame) return;
        switch (state) {
            case 0:
                ++laps;
                due = time + 0.05;
                frame = now;
                state = 1;
                break;
            default:
                if (time < due - 1e-9) return;
                ++laps;
                frame = now;
                state = 0;
                break;
        }
    }
};

// Each routine counts into its own lap counter, as each machine does.
class Alternator : public Behaviour {
public:
    Routine Alternate(int* laps) {
        for (;;) {
            co_await NextFrame();
            ++*laps;
            co_await WaitForSeconds(0.05);
            ++*laps;
        }
    }
};

// The same machine as a game would hand-write it: one heap object per
// machine, polled through a virtual call as Update is.
class PolledMachine {
public:
    virtual ~PolledMachine() = default;
    virtual void Poll(int64_t now, double time) { machine.Step(now, time); }
    WaitMachine machine;
};

// The routine pass of a frame runs between the last Update and the first
// system's Animate: these two mark it.
class PassStart : public Behaviour {
public:
    Clock::time_point at;
    void Update() override { at = Clock::now(); }
};

class PassEnd : public EngineSystem {
public:
    Clock::time_point at;
    void Animate(float, float) override { at = Clock::now(); }
    int order() const override { return std::numeric_limits<int>::min(); }
};

// The baselines' loops sit in functions of their own, aligned, so that a
// change elsewhere in the program does not move them about.
[[gnu::noinline, gnu::aligned(64)]] void StepArray(std::vector<WaitMachine>& machines, int64_t now, double time) {
    for (WaitMachine& m : machines) m.Step(now, time);
}

[[gnu::noinline, gnu::aligned(64)]] void StepPolled(std::vector<std::unique_ptr<PolledMachine>>& polled, int64_t now,
                                                    double time) {
    for (auto& p : polled) p->Poll(now, time);
}

// `count` routines started on one owner, the same number of machines of
// both kinds, and what each side cost per frame.
struct ResumeRig {
    std::vector<int> routineLaps;
    std::vector<WaitMachine> machines;
    std::vector<std::unique_ptr<PolledMachine>> polled;
    double routineNs = 0, machineNs = 0, polledNs = 0;

    explicit ResumeRig(int count) : routineLaps(static_cast<std::size_t>(count), 0), machines(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) polled.push_back(std::make_unique<PolledMachine>());
    }

    // The machines step at the frame and time the routines saw.
    void StepMachines() {
        const int64_t now = Time::frameCount();
        const double time = Time::timeAsDouble();
        auto t0 = Clock::now();
        StepArray(machines, now, time);
        auto t1 = Clock::now();
        StepPolled(polled, now, time);
        auto t2 = Clock::now();
        machineNs += Nanoseconds(t1 - t0);
        polledNs += Nanoseconds(t2 - t1);
    }

    void Report(benchmark::State& state) const {
        long long laps = 0, machineLaps = 0;
        for (int l : routineLaps) laps += l;
        for (const WaitMachine& m : machines) machineLaps += m.laps;
        const double n = static_cast<double>(state.iterations());
        state.counters["routine_ns"] = routineNs / n;
        state.counters["machine_ns"] = machineNs / n;
        state.counters["polled_ns"] = polledNs / n;
        state.counters["ratio_vs_polled"] = routineNs / polledNs;
        state.counters["ratio_vs_array"] = routineNs / machineNs;
        state.counters["laps_match"] = laps == machineLaps ? 1 : 0;
        if (laps != machineLaps) state.SkipWithError("the routines and the machines did different work");
    }
};

// The runtime's own routine pass, timed inside each frame.
void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    Alternator* owner = nullptr;
    PassStart* start = nullptr;
    rt.BuildScene("routines", [&] {
        owner = GameObject::Create("Owner")->AddComponent<Alternator>();
        start = GameObject::Create("PassStart")->AddComponent<PassStart>();  // after the owner: the last Update
    });
    PassEnd& end = rt.GetOrAddSystem<PassEnd>();
    ResumeRig rig(count);
    for (int& laps : rig.routineLaps) owner->StartCoroutine(owner->Alternate(&laps));
    for (auto _ : state) {
        rt.RunFrames(1);
        rig.routineNs += Nanoseconds(end.at - start->at);
        rig.StepMachines();
    }
    rig.Report(state);
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000);

// A scheduler apart from the runtime's, whose pass is timed on its own
// after the frame that advances the clocks.
void BM_RoutineResumeOwnScheduler(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    Alternator* owner = nullptr;
    rt.BuildScene("routines", [&] { owner = GameObject::Create("Owner")->AddComponent<Alternator>(); });
    RoutineScheduler scheduler;
    ResumeRig rig(count);
    for (int& laps : rig.routineLaps) scheduler.Start(owner, owner->Alternate(&laps));
    for (auto _ : state) {
        rt.RunFrames(1);
        auto t0 = Clock::now();
        scheduler.ResumeFramePass();
        auto t1 = Clock::now();
        rig.routineNs += Nanoseconds(t1 - t0);
        rig.StepMachines();
    }
    rig.Report(state);
    scheduler.StopEverything();
}
BENCHMARK(BM_RoutineResumeOwnScheduler)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
