// Cost of one physics step of the flight model: AeroplaneController::Move
// without its altitude ray cast (goal: under 1 us, no allocations), the same
// with the ray over flat ground, and a whole two-axis user-control step (four
// registry look-ups by name plus Move). Allocations are counted by the
// replaced global operator new of bench/support; "allocs/call" must read 0.

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/AeroplaneController.h"
#include "game/controls/AeroplaneUserControl2Axis.h"
#include "game/controls/VirtualInputManager.h"

namespace {

// An aeroplane banked and climbing at 60 m/s over a ground box, started.
struct FlyingPlane {
    Runtime runtime;
    AeroplaneController* controller = nullptr;
    AeroplaneUserControl2Axis* userControl = nullptr;

    FlyingPlane() {
        runtime.GetOrAddSystem<PhysicsWorld>();
        runtime.BuildScene("bench", [&] {
            GameObject* ground = GameObject::Create("Ground");
            ground->transform->position({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->size({10000, 1, 10000});
            GameObject* plane = GameObject::Create("Plane");
            plane->transform->position({0, 150, 0});
            plane->transform->rotation(Quat::Euler(-5, 30, 20));
            plane->AddComponent<Rigidbody>();
            plane->AddComponent<BoxCollider>();
            controller = plane->AddComponent<AeroplaneController>();
            userControl = plane->AddComponent<AeroplaneUserControl2Axis>();
            userControl->enabled(false);
        });
        runtime.RunFrames(1, 0.02);
        controller->GetComponent<Rigidbody>()->velocity(Quat::Euler(-5, 30, 20) * Vector3(0, 0, 60));
        VirtualInputManager::SetAxis("Horizontal", 0.3f);
        VirtualInputManager::SetAxis("Vertical", -0.2f);
        VirtualInputManager::GetButton("Fire1");
    }
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(AllocationCounter::Count() - before) /
                                                       static_cast<double>(state.iterations()));
}

void BM_MoveWithoutRaycast(benchmark::State& state) {
    FlyingPlane f;
    f.controller->SkipAltitudeForBenchmark(true);
    float roll = 0.25f;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        f.controller->Move(roll, -0.3f, 0.1f, 1, false);
        roll = -roll;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MoveWithoutRaycast);

void BM_MoveWithRaycast(benchmark::State& state) {
    FlyingPlane f;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) f.controller->Move(0.25f, -0.3f, 0.1f, 1, false);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(f.controller->Altitude());
}
BENCHMARK(BM_MoveWithRaycast);

void BM_UserControl2AxisStep(benchmark::State& state) {
    FlyingPlane f;
    f.controller->SkipAltitudeForBenchmark(true);
    const long long before = AllocationCounter::Count();
    for (auto _ : state) f.userControl->FixedUpdate();
    ReportAllocations(state, before);
}
BENCHMARK(BM_UserControl2AxisStep);

}  // namespace

BENCHMARK_MAIN();
