// The order of one frame's phases, seen from components, routines and an
// engine system together.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/routines/Routine.h"
#include "tests/core/LogComponent.h"
#include "tests/core/RecordingSystem.h"

namespace {

Routine LogAfterEachFixedStep(LogComponent* c) {
    for (;;) {
        co_await WaitForFixedUpdate();
        c->Note("fixed routine");
    }
}

Routine LogEachFrame(LogComponent* c) {
    for (;;) {
        co_await NextFrame();
        c->Note("frame routine");
    }
}

TEST(FrameOrder, PhasesRunInTheEngineOrder) {
    CallLog log;
    Runtime rt;
    rt.SetSceneLoader(
        [&](int index, Scene& into) {
            into.name = "scene" + std::to_string(index);
            if (index == 0) {
                LogComponent* a = GameObject::Create("A")->AddComponent<LogComponent>(&log, "A", true);
                GameObject* b = GameObject::Create("B");
                b->AddComponent<LogComponent>(&log, "B");
                a->Once("Update", [b] {
                    Destroy(b);
                    SceneManager::LoadScene(1);
                });
                a->Once("Start", [a] {
                    a->StartCoroutine(LogAfterEachFixedStep(a));
                    a->StartCoroutine(LogEachFrame(a));
                });
            } else {
                GameObject::Create("M")->AddComponent<LogComponent>(&log, "M");
            }
            return true;
        },
        2);
    rt.LoadSceneNow(0);
    rt.AddSystem(std::make_unique<RecordingSystem>(&log));
    log.clear();
    rt.RunFrames(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(log, (CallLog{"BeginFrame", "BeginFixedStep", "A.FixedUpdate", "FixedStep", "A.fixed routine",
                            "A.Update", "A.frame routine", "Animate", "A.LateUpdate", "Render", "B.OnDisable",
                            "B.OnDestroy", "SceneUnloading scene0", "A.OnDisable", "A.OnDestroy", "SceneLoading 1",
                            "M.Awake", "M.OnEnable", "M.Start"}));
    EXPECT_EQ(rt.routines().runningCount(), 0u);
}

TEST(FrameOrder, SystemsRunInTheirOrderWithinEachPhase) {
    struct Ordered : RecordingSystem {
        Ordered(CallLog* log, int o, const char* n) : RecordingSystem(&mine), order_(o), name_(n), out_(log) {}
        void BeginFrame() override { out_->push_back(name_); }
        int order() const override { return order_; }
        CallLog mine;
        int order_;
        const char* name_;
        CallLog* out_;
    };
    CallLog log;
    Runtime rt;
    rt.AddSystem(std::make_unique<Ordered>(&log, 10, "late"));
    rt.AddSystem(std::make_unique<Ordered>(&log, -5, "early"));
    rt.AddSystem(std::make_unique<Ordered>(&log, 0, "middle"));
    rt.RunFrames(1);
    EXPECT_EQ(log, (CallLog{"early", "middle", "late"}));
}

}  // namespace
