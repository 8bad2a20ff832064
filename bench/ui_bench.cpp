// The interface under a finger, as a player flies: an on-screen stick
// pressed, dragged about and let go, again and again, with a button tapped
// beside it once in a while, on a canvas of 200 graphics. Counted: the
// allocations of the runtime's frames ("allocs/frame"), not those of the
// simulated fingers before them. Goal: none; the input system still
// allocates when a finger touches down or lifts (its per-finger records).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {

class Stick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Vector2 at{0, 0};
    void OnPointerDown(PointerEventData& d) override { at = d.position; }
    void OnDrag(PointerEventData& d) override { at = d.position; }
    void OnPointerUp(PointerEventData&) override { at = {0, 0}; }
};

GameObject* MakeImage(GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* go = GameObject::Create("Image", parent->transform);
    auto* r = go->AddComponent<RectTransform>();
    r->anchoredPosition = centre;
    r->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
}

void BM_PointerFrames(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Runtime rt;
    rt.GetOrAddSystem<InputSystem>();
    rt.GetOrAddSystem<EventSystem>();
    int clicks = 0;
    rt.BuildScene("ui", [&] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 200; ++i)
            MakeImage(canvas, {static_cast<float>(i % 20) * 90 - 900, 400}, {80, 80})->GetComponent<Image>()->raycastTarget =
                false;
        MakeImage(canvas, {-600, -200}, {400, 400})->AddComponent<Stick>();
        MakeImage(canvas, {600, -200}, {200, 100})->AddComponent<Button>()->listeners.push_back([&] { ++clicks; });
    });
    // Screen pixels, y down: the stick's centre and the button's.
    const Vector2 stick{360, 740}, button{1560, 740};
    int frame = 0;
    long long allocations = 0;
    auto play = [&] {
        const int phase = frame++ % 40;
        const float t = static_cast<float>(frame) * 0.2f;
        if (phase == 0) Input::SimulateTouchBegin(1, stick);
        else if (phase < 30) Input::SimulateTouchMove(1, stick + Vector2(std::cos(t), std::sin(t)) * 120.0f);
        else if (phase == 30) Input::SimulateTouchEnd(1, stick);
        if (phase == 10) Input::SimulateTouchBegin(2, button);
        if (phase == 12) Input::SimulateTouchEnd(2, button);
        const long long before = AllocationCounter::Count();
        rt.RunFrames(1);
        allocations += AllocationCounter::Count() - before;
    };
    for (int i = 0; i < 120; ++i) play();
    allocations = 0;
    for (auto _ : state) play();
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["clicks"] = clicks;
    Screen::Reset();
}

}  // namespace

BENCHMARK(BM_PointerFrames)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
