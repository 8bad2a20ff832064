// One frame of 10,000 running float tweens through setters, against a plain
// loop doing the same work: the same ease function, the same lerp and one
// setter call per value through std::function<void(float)>, as game code
// would hold a setter. Goals: the engine at most 2x the plain loop, and no
// allocation in a frame once the tweens run (counted by the replaced global
// operator new of bench/support).
//
// BM_EngineAgainstPlainLoop alternates the two inside each iteration, so both
// see the same machine state; its `ratio` counter is the figure to read.
// BM_EngineAgainstCurveLoop does the same against a plain loop that also
// picks its ease curve once (Easing::CurveOf), as the engine does for each
// tween, instead of naming the ease at every call.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr Ease kEase = Ease::OutQuad;

// Values on game objects, reached through a pointer as a setter would.
struct Values {
    std::vector<float> v = std::vector<float>(kTweens, 0.0f);
};

// 10,000 endless tweens, started (start values read) so each frame is a
// steady-state frame.
struct EngineRig {
    Runtime runtime;
    Values values;
    TweenEngine* engine = nullptr;

    EngineRig() {
        for (int i = 0; i < kTweens; ++i) {
            float* p = &values.v[static_cast<std::size_t>(i)];
            Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f + static_cast<float>(i % 7),
                       1.0f + static_cast<float>(i % 5) * 0.25f)
                .SetEase(kEase)
                .SetLoops(-1);
        }
        engine = &Tweens::Engine();
        engine->Animate(kFrame, kFrame);
    }
    void Frame() { engine->Animate(kFrame, kFrame); }
};

// The same lerps written by hand.
template <bool PickCurveOnce>
struct LoopRig {
    struct Lerp {
        float from, to, duration, elapsed;
        std::function<void(float)> set;
    };
    Values values;
    std::vector<Lerp> lerps;

    LoopRig() {
        lerps.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) {
            float* p = &values.v[static_cast<std::size_t>(i)];
            lerps.push_back({0.0f, 1.0f + static_cast<float>(i % 7), 1.0f + static_cast<float>(i % 5) * 0.25f, 0.0f,
                             [p](float x) { *p = x; }});
        }
    }
    void Frame() {
        [[maybe_unused]] Easing::Curve curve = nullptr;
        if constexpr (PickCurveOnce) curve = Easing::CurveOf(kEase);
        for (Lerp& l : lerps) {
            l.elapsed += kFrame;
            if (l.elapsed >= l.duration) l.elapsed -= l.duration;
            float e;
            if constexpr (PickCurveOnce) e = curve(l.elapsed / l.duration);
            else e = Easing::Evaluate(kEase, l.elapsed / l.duration);
            l.set(l.from + (l.to - l.from) * e);
        }
    }
};
using PlainRig = LoopRig<false>;
using CurveRig = LoopRig<true>;

void BM_TweenEngineFrame(benchmark::State& state) {
    auto rig = std::make_unique<EngineRig>();
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        rig->Frame();
        benchmark::DoNotOptimize(rig->values.v.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(rig->engine->activeCount());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopFrame(benchmark::State& state) {
    PlainRig rig;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        rig.Frame();
        benchmark::DoNotOptimize(rig.values.v.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainLoopFrame)->Unit(benchmark::kMicrosecond);

template <class Loop>
void EngineAgainst(benchmark::State& state) {
    auto engineRig = std::make_unique<EngineRig>();
    Loop plainRig;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, plainTime{};
    long long engineAllocs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const long long a0 = AllocationCounter::Count();
        engineRig->Frame();
        engineAllocs += AllocationCounter::Count() - a0;
        const auto t1 = Clock::now();
        plainRig.Frame();
        const auto t2 = Clock::now();
        engineTime += t1 - t0;
        plainTime += t2 - t1;
        benchmark::DoNotOptimize(engineRig->values.v.data());
        benchmark::DoNotOptimize(plainRig.values.v.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plainTime).count() / n;
    state.counters["ratio"] = static_cast<double>(engineTime.count()) / static_cast<double>(plainTime.count());
    state.counters["allocs_per_frame"] = static_cast<double>(engineAllocs) / n;
}
void BM_EngineAgainstPlainLoop(benchmark::State& state) { EngineAgainst<PlainRig>(state); }
BENCHMARK(BM_EngineAgainstPlainLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EngineAgainstCurveLoop(benchmark::State& state) { EngineAgainst<CurveRig>(state); }
BENCHMARK(BM_EngineAgainstCurveLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
