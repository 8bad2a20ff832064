// The order of one frame's phases, seen from components, routines and an
// engine system together.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/routines/Routine.h"
#include "engine/scene_io/Instantiate.h"
#include "tests/core/LogComponent.h"
#include "tests/core/RecordingSystem.h"

namespace {

// Endless on purpose: the routine ends only when its owner goes. It resumes after the systems'
// FixedStep, so its note follows that one in the log.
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
                // Both requests are made during Update but take effect only after Render. That is
                // why A still gets its LateUpdate in this frame.
                a->Once("Update", [b] {
                    Destroy(b);
                    SceneManager::LoadScene(1);
                });
                // Start runs during LoadSceneNow, so both routines are already waiting when the
                // measured frame begins.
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
    // Drops the calls made while scene 0 woke, leaving only those of the frame under test.
    log.clear();
    rt.RunFrames(1, 0.02);  // exactly one fixed step
    // B and M do not log their frame hooks, so they appear only as they go or come. B's own
    // destruction comes before the unloading of its scene, and M is woken and started before the
    // frame ends.
    EXPECT_EQ(log, (CallLog{"BeginFrame", "BeginFixedStep", "A.FixedUpdate", "FixedStep", "A.fixed routine",
                            "A.Update", "A.frame routine", "Animate", "A.LateUpdate", "Render", "B.OnDisable",
                            "B.OnDestroy", "SceneUnloading scene0", "A.OnDisable", "A.OnDestroy", "SceneLoading 1",
                            "M.Awake", "M.OnEnable", "M.Start"}));
    // Neither routine returns by itself, so a count of 0 shows that they ended with A.
    EXPECT_EQ(rt.routines().runningCount(), 0u);
}

TEST(FrameOrder, SystemsRunInTheirOrderWithinEachPhase) {
    struct Ordered : RecordingSystem {
        // The base gets a private log, which keeps its notes on other phases out of the shared
        // one. Its address is passed before the member is constructed, so the base constructor may
        // store the pointer but not use it.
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

// Each pass calls the behaviours whose type has its hook, in the order they
// joined, whether the hook is the type's own, a base's, or declared private;
// a type with none of the hooks is in none of the passes.
namespace {
// The log pointer must be set before the first frame, because Note writes through it without a
// check.
struct Hooks : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Note(const char* pass) { log->push_back(name + "." + pass); }
};
struct UpdateOnly : Hooks {
    void Update() override { Note("Update"); }
};
struct LateOnly : Hooks {
    void LateUpdate() override { Note("LateUpdate"); }
};
struct FromItsBase : UpdateOnly {};  // the Update of UpdateOnly
struct PrivateFixed : Hooks {
private:
    void FixedUpdate() override { Note("FixedUpdate"); }
};
struct NoHooks : Hooks {};
}  // namespace

template <>
const bool ComponentTable<UpdateOnly>::registered = ComponentRegistration<UpdateOnly>("FrameOrderUpdateOnly").Commit();

TEST(FrameOrder, EachPassCallsTheTypesWithItsHookInTheOrderTheyJoined) {
    // The mask has one bit per pass and is known at compile time. Inherited and private overrides
    // must both set their bit, or the runtime would skip those hooks.
    static_assert(Behaviour::PassesOf<NoHooks>() == 0);
    static_assert(Behaviour::PassesOf<UpdateOnly>() == 1 << Behaviour::UpdatePass);
    static_assert(Behaviour::PassesOf<FromItsBase>() == 1 << Behaviour::UpdatePass);
    static_assert(Behaviour::PassesOf<LateOnly>() == 1 << Behaviour::LatePass);
    static_assert(Behaviour::PassesOf<PrivateFixed>() == 1 << Behaviour::FixedPass);

    std::vector<std::string> log;
    Runtime rt;
    GameObject* later = nullptr;
    auto add = [&](auto* c, const char* name) {
        c->log = &log;
        c->name = name;
        return c;
    };
    rt.BuildScene("passes", [&] {
        GameObject* go = GameObject::Create("All");
        add(go->AddComponent<LateOnly>(), "late");
        add(go->AddComponent<PrivateFixed>(), "fixed");
        add(go->AddComponent<NoHooks>(), "none");
        add(go->AddComponent<UpdateOnly>(), "update");
        add(go->AddComponent<FromItsBase>(), "base");
        later = GameObject::Create("Later");
        add(later->AddComponent<UpdateOnly>(), "later");
        later->SetActive(false);
    });
    rt.RunFrames(1, 0.02);
    // The pass decides first and the joining order second: LateOnly was added first but is logged
    // last, while the two Update types keep the order in which they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed.FixedUpdate", "update.Update", "base.Update", "late.LateUpdate"}));

    // Switched off and on again, a behaviour joins the end of its passes at
    // once; one not yet started (and a copy made by Instantiate, which keeps
    // its type's passes) joins after its Start.
    log.clear();
    // Leaving and rejoining moves this behaviour behind the one named base. It has already
    // started, so it joins at once and stays ahead of later and the copy, which both wait for
    // their Start.
    GameObject::Find("All")->GetComponent<UpdateOnly>()->enabled(false);
    later->SetActive(true);
    GameObject::Find("All")->GetComponent<UpdateOnly>()->enabled(true);
    GameObject* copy = Instantiate(later);
    // The copy carries the log pointer of its source along, so only the name has to change to tell
    // the two apart.
    copy->GetComponent<UpdateOnly>()->name = "copy";
    rt.RunFrames(1, 0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed.FixedUpdate", "base.Update", "update.Update", "later.Update",
                                             "copy.Update", "late.LateUpdate"}));
}
