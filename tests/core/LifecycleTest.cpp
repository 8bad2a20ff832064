// The order of lifecycle calls, scenario by scenario: each case builds the
// smallest scene that shows one rule and lists the exact calls it expects.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routines/Routine.h"
#include "tests/core/LogComponent.h"

namespace {

// Bundles the log and the runtime of one case with short helpers for building scenes. It holds
// only pointers and is cheap to copy, but both targets must outlive each copy.
struct Scenario {
    CallLog* log = nullptr;
    Runtime* rt = nullptr;

    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) const {
        GameObject* go = GameObject::Create(name, parent ? parent->transform : nullptr);
        // The object is switched off before it has components, so those added later stay asleep
        // until it is activated.
        if (!active) go->SetActive(false);
        return go;
    }
    LogComponent* Add(GameObject* go, const std::string& label, bool logFrames = false) const {
        return go->AddComponent<LogComponent>(log, label, logFrames);
    }
    // The dashes set markers apart from hook calls, so the expected lists show on which side of an
    // action a call falls.
    void Mark(const std::string& text) const { log->push_back("--" + text); }
};

// Scene 0 and 1, built in code for LoadSceneNow.
using SceneBuilders = std::vector<std::function<void(const Scenario&)>>;
void UseScenes(const Scenario& s, SceneBuilders builders) {
    // The count is taken first because the lambda below moves the vector away, and the order in
    // which arguments are evaluated is not fixed.
    const int count = static_cast<int>(builders.size());
    s.rt->SetSceneLoader(
        [s, builders = std::move(builders)](int index, Scene& into) {
            into.name = "scene" + std::to_string(index);
            builders[static_cast<std::size_t>(index)](s);
            return true;
        },
        count);
}

// Both parameters are taken by value, so the routine's own frame holds them while it is suspended
// and the caller's lambda may be gone by then.
Routine AfterFrames(int frames, std::function<void()> action) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    action();
}

// The name also becomes the name of the generated test, so it must be unique and made of letters,
// digits or underscores.
struct LifecycleCase {
    const char* name;
    std::function<void(const Scenario&)> run;
    std::vector<std::string> expected;
};

const LifecycleCase kCases[] = {
    {"SceneLoadWakesActiveObjectsInFileOrderThenStartsThem",
     [](const Scenario& s) {
         // Every component of an object awakes before the first of them is enabled, and only then
         // does the walk go on to the next object. Starts come after all of that but still inside
         // BuildScene, so the two frames add nothing.
         s.rt->BuildScene("s", [&] {
             GameObject* a = s.Make("A");
             s.Add(a, "A1");
             s.Add(a, "A2");
             GameObject* b = s.Make("B", a);
             s.Add(b, "B");
             s.Add(s.Make("D", b), "D");
             GameObject* c = s.Make("C", a, false);
             s.Add(c, "C");
             s.Add(s.Make("CC", c), "CC");  // active itself, under an inactive parent
             s.Add(s.Make("E"), "E");
         });
         s.Mark("frame");
         s.rt->RunFrames(2);
     },
     {"A1.Awake", "A2.Awake", "A1.OnEnable", "A2.OnEnable", "B.Awake", "B.OnEnable", "D.Awake", "D.OnEnable",
      "E.Awake", "E.OnEnable", "A1.Start", "A2.Start", "B.Start", "D.Start", "E.Start", "--frame"}},

    {"SetActiveTrueWakesANeverActiveSubtreeInsideTheCall",
     [](const Scenario& s) {
         // Awake and OnEnable run before SetActive returns, but Start waits for the next frame,
         // where it comes ahead of the first FixedUpdate. R is switched off itself and stays
         // asleep although its parent wakes.
         GameObject* p = nullptr;
         s.rt->BuildScene("s", [&] {
             p = s.Make("P", nullptr, false);
             s.Add(p, "P", true);
             GameObject* q = s.Make("Q", p);
             s.Add(q, "Q");
             s.Add(s.Make("Q2", q), "Q2");
             s.Add(s.Make("R", p, false), "R");
         });
         s.Mark("SetActive");
         p->SetActive(true);
         s.Mark("returned");
         s.rt->RunFrames(1, 0.02);  // one fixed step
     },
     {"--SetActive", "P.Awake", "P.OnEnable", "Q.Awake", "Q.OnEnable", "Q2.Awake", "Q2.OnEnable", "--returned",
      "P.Start", "Q.Start", "Q2.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}},

    {"ReactivationRunsOnlyOnEnable",
     [](const Scenario& s) {
         GameObject* a = nullptr;
         s.rt->BuildScene("s", [&] {
             a = s.Make("A");
             s.Add(a, "A1");
             // A2 is disabled before the scene wakes, so it gets Awake and nothing more. Toggling
             // the object later reaches A1 alone, and neither Awake nor Start is repeated.
             s.Add(a, "A2")->enabled(false);
         });
         s.Mark("off");
         a->SetActive(false);
         s.Mark("on");
         a->SetActive(true);
         s.Mark("frame");
         s.rt->RunFrames(2);
     },
     {"A1.Awake", "A2.Awake", "A1.OnEnable", "A1.Start", "--off", "A1.OnDisable", "--on", "A1.OnEnable", "--frame"}},

    {"DeactivationDisablesEveryEnabledComponentBelow",
     [](const Scenario& s) {
         GameObject *p = nullptr, *c = nullptr;
         s.rt->BuildScene("s", [&] {
             p = s.Make("P");
             s.Add(p, "P1");
             s.Add(p, "P2")->enabled(false);
             c = s.Make("C", p);
             s.Add(c, "C");
             s.Add(s.Make("G", c), "G");
             s.Add(s.Make("I", p, false), "I");
         });
         s.Mark("parent off");
         p->SetActive(false);
         s.Mark("child off under inactive parent");
         // C is already inactive through its parent, so no hook runs, but its own flag is now off.
         // That is why switching the parent on brings back P1 only, and C and G wait for C's own
         // activation.
         c->SetActive(false);
         s.Mark("parent on");
         p->SetActive(true);
         s.Mark("child on");
         c->SetActive(true);
     },
     {"P1.Awake", "P2.Awake", "P1.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable", "P1.Start", "C.Start",
      "G.Start", "--parent off", "P1.OnDisable", "C.OnDisable", "G.OnDisable", "--child off under inactive parent",
      "--parent on", "P1.OnEnable", "--child on", "C.OnEnable", "G.OnEnable"}},

    {"AddComponentOnAnActiveObjectWakesItAtOnce",
     [](const Scenario& s) {
         GameObject* a = nullptr;
         s.rt->BuildScene("s", [&] { a = s.Make("A"); });
         // This frame also sets the clock. One frame of 1/60 s is shorter than the fixed step of
         // 0.02 s, but two make about 0.033 s, so B gets exactly one FixedUpdate in the second.
         s.rt->RunFrames(1);
         s.Mark("add");
         s.Add(a, "B", true);
         s.Mark("added");
         s.rt->RunFrames(1);
     },
     {"--add", "B.Awake", "B.OnEnable", "--added", "B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}},

    {"AddComponentOnAnInactiveObjectWaitsForItsActivation",
     [](const Scenario& s) {
         GameObject* a = nullptr;
         s.rt->BuildScene("s", [&] { a = s.Make("A", nullptr, false); });
         s.Mark("add");
         s.Add(a, "B");
         // The frame passes without any call: on an inactive object the component does not even
         // awake.
         s.rt->RunFrames(1);
         s.Mark("activate");
         a->SetActive(true);
         s.rt->RunFrames(1);
     },
     {"--add", "--activate", "B.Awake", "B.OnEnable", "B.Start"}},

    {"ADisabledComponentAwakesButIsNeitherEnabledNorStarted",
     [](const Scenario& s) {
         GameObject* a = nullptr;
         LogComponent* x = nullptr;
         s.rt->BuildScene("s", [&] {
             a = s.Make("A", nullptr, false);
             x = s.Add(a, "X");
             // Awake depends on the object being active, while OnEnable and Start also need the
             // component enabled. X therefore catches up on the last two once it is switched on,
             // with no second Awake.
             x->enabled(false);
             s.Add(a, "Y");
         });
         s.Mark("activate");
         a->SetActive(true);
         s.rt->RunFrames(1);
         s.Mark("enable X");
         x->enabled(true);
         s.rt->RunFrames(1);
     },
     {"--activate", "X.Awake", "Y.Awake", "Y.OnEnable", "Y.Start", "--enable X", "X.OnEnable", "X.Start"}},

    {"DisablingAComponentRunsOnlyItsOwnHooks",
     [](const Scenario& s) {
         LogComponent* x = nullptr;
         s.rt->BuildScene("s", [&] {
             GameObject* a = s.Make("A");
             x = s.Add(a, "X");
             s.Add(a, "Y");
         });
         s.Mark("disable");
         x->enabled(false);
         x->enabled(false);  // no transition, no call
         s.Mark("enable");
         // Start already ran while the scene was built, so enabling again gives OnEnable alone.
         x->enabled(true);
         s.rt->RunFrames(1);
     },
     {"X.Awake", "Y.Awake", "X.OnEnable", "Y.OnEnable", "X.Start", "Y.Start", "--disable", "X.OnDisable", "--enable",
      "X.OnEnable"}},

    {"DestroyRunsTheHooksAtTheEndOfTheFrame",
     [](const Scenario& s) {
         s.rt->BuildScene("s", [&] {
             GameObject* a = s.Make("A");
             LogComponent* la = s.Add(a, "A", true);
             s.Add(s.Make("B", a), "B");
             // Destroy only queues the object, so the marker is logged before any teardown and A
             // still gets its LateUpdate. At the end of the frame the parent goes first, each
             // object finishing OnDisable and OnDestroy before the next begins.
             la->Once("Update", [&s, a] {
                 Destroy(a);
                 s.Mark("queued");
             });
         });
         s.Mark("frame");
         s.rt->RunFrames(1);
         s.Mark("next frame");
         s.rt->RunFrames(1);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "--frame", "A.Update", "--queued",
      "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "--next frame"}},

    {"DestroyingOneComponentLeavesItsNeighbours",
     [](const Scenario& s) {
         LogComponent* k = nullptr;
         s.rt->BuildScene("s", [&] {
             GameObject* a = s.Make("A");
             k = s.Add(a, "K");
             s.Add(a, "L");
         });
         // Called between frames, the request still waits for the end of the next one, so the
         // hooks follow the marker. L stays and gets no call.
         Destroy(k);
         s.Mark("frame");
         s.rt->RunFrames(2);
     },
     {"K.Awake", "L.Awake", "K.OnEnable", "L.OnEnable", "K.Start", "L.Start", "--frame", "K.OnDisable",
      "K.OnDestroy"}},

    {"ChildAndParentDestroyedInOneFrameRunEachHookOnce",
     [](const Scenario& s) {
         GameObject *p = nullptr, *c = nullptr;
         s.rt->BuildScene("s", [&] {
             p = s.Make("P");
             s.Add(p, "P");
             c = s.Make("C", p);
             s.Add(c, "C");
         });
         // The requests are handled in the order they were made. C is gone by the time its parent
         // is torn down, and the repeated request for P has no effect.
         Destroy(c);
         Destroy(p);
         Destroy(p);
         s.Mark("frame");
         s.rt->RunFrames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "--frame", "C.OnDisable",
      "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}},

    {"SceneUnloadSparesObjectsMarkedToSurvive",
     [](const Scenario& s) {
         UseScenes(s, {[](const Scenario& s) {
                           GameObject* k = s.Make("K");
                           // Marking from inside Awake is early enough: loading scene 1 leaves K
                           // out of the unloading, and its Awake and Start do not run again.
                           s.Add(k, "K")->Once("Awake", [k] { DontDestroyOnLoad(k); });
                           GameObject* l = s.Make("L");
                           s.Add(l, "L");
                           s.Add(s.Make("L2", l), "L2");
                       },
                       [](const Scenario& s) { s.Add(s.Make("M"), "M"); }});
         s.rt->LoadSceneNow(0);
         s.Mark("load 1");
         s.rt->LoadSceneNow(1);
         s.rt->RunFrames(1);
     },
     {"K.Awake", "K.OnEnable", "L.Awake", "L.OnEnable", "L2.Awake", "L2.OnEnable", "K.Start", "L.Start", "L2.Start",
      "--load 1", "L.OnDisable", "L.OnDestroy", "L2.OnDisable", "L2.OnDestroy", "M.Awake", "M.OnEnable", "M.Start"}},

    {"SurvivorMarkedWhileItsSceneIsBuiltWakesInFileOrder",
     [](const Scenario& s) {
         UseScenes(s, {[](const Scenario& s) {
                           s.Add(s.Make("J"), "J");
                           GameObject* k = s.Make("K");
                           s.Add(k, "K");
                           // K is marked before anything has woken. It must still wake between J
                           // and L, in the order of creation, rather than ahead of or behind the
                           // rest of the scene.
                           DontDestroyOnLoad(k);
                           s.Add(s.Make("L"), "L");
                       },
                       [](const Scenario& s) { s.Add(s.Make("M"), "M"); }});
         s.rt->LoadSceneNow(0);
         s.Mark("load 1");
         s.rt->LoadSceneNow(1);
     },
     {"J.Awake", "J.OnEnable", "K.Awake", "K.OnEnable", "L.Awake", "L.OnEnable", "J.Start", "K.Start", "L.Start",
      "--load 1", "J.OnDisable", "J.OnDestroy", "L.OnDisable", "L.OnDestroy", "M.Awake", "M.OnEnable", "M.Start"}},

    {"AwakeThatDeactivatesALaterChildKeepsItAsleep",
     [](const Scenario& s) {
         s.rt->BuildScene("s", [&] {
             GameObject* p = s.Make("P");
             GameObject* c = s.Make("C", p);
             // The walk looks at the state of each object when it arrives there, not when it set
             // out. C is inactive by then, so it gets no Awake.
             s.Add(p, "P")->Once("Awake", [c] { c->SetActive(false); });
             s.Add(c, "C");
         });
     },
     {"P.Awake", "P.OnEnable", "P.Start"}},

    // Each walk over a subtree keeps its own list while the hooks it calls
    // walk others, deeper than the runtime keeps lists for ahead.
    {"AwakesThatWakeTheNextSubtreeNestSixWalksDeep",
     [](const Scenario& s) {
         std::vector<GameObject*> roots;
         s.rt->BuildScene("s", [&] {
             for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
                 GameObject* root = s.Make(name, nullptr, false);
                 s.Add(s.Make(std::string(name) + "c", root), std::string(name) + "c");
                 roots.push_back(root);
             }
             // All the roots exist before the hooks are added, because each Awake needs the
             // pointer to the root after it. The last one has none to wake and ends the nesting.
             for (std::size_t i = 0; i < roots.size(); ++i) {
                 GameObject* next = i + 1 < roots.size() ? roots[i + 1] : nullptr;
                 LogComponent* c = s.Add(roots[i], roots[i]->name);
                 if (next) c->Once("Awake", [next] { next->SetActive(true); });
             }
         });
         s.Mark("on");
         roots[0]->SetActive(true);
         s.Mark("frame");
         s.rt->RunFrames(1);
     },
     [] {
         // Awakes run inwards from A to F, since each one activates the next root before it
         // returns. The rest unwinds from F back to A: the root's OnEnable, then Awake and
         // OnEnable of its child. Starts follow the order of enabling, so F and Fc come first.
         std::vector<std::string> calls{"--on"};
         const std::string names[] = {"A", "B", "C", "D", "E", "F"};
         for (const std::string& n : names) calls.push_back(n + ".Awake");
         std::vector<std::string> starts;
         for (auto n = std::rbegin(names); n != std::rend(names); ++n) {
             for (const std::string& call : {*n + ".OnEnable", *n + "c.Awake", *n + "c.OnEnable"}) calls.push_back(call);
             starts.push_back(*n + ".Start");
             starts.push_back(*n + "c.Start");
         }
         calls.push_back("--frame");
         calls.insert(calls.end(), starts.begin(), starts.end());
         return calls;
     }()},

    {"AwakeThatCreatesAChildWakesTheChildOnce",
     [](const Scenario& s) {
         s.rt->BuildScene("s", [&] {
             GameObject* p = s.Make("P");
             // P is already active, so N wakes inside the Add call, before P itself is enabled.
             // The walk reaches N afterwards as a child and must not wake it again. N was enabled
             // first, so it also starts first.
             s.Add(p, "P")->Once("Awake", [&s, p] { s.Add(s.Make("N", p), "N"); });
         });
     },
     {"P.Awake", "N.Awake", "N.OnEnable", "P.OnEnable", "N.Start", "P.Start"}},

    {"OnEnableThatDeactivatesItsObjectStopsTheWalk",
     [](const Scenario& s) {
         GameObject* a = nullptr;
         s.rt->BuildScene("s", [&] {
             a = s.Make("A");
             // Both components have had Awake by now, but the deactivation stops the walk before
             // A2 is enabled or C is reached. A1 gets its matching OnDisable, and no Start runs.
             s.Add(a, "A1")->Once("OnEnable", [a] { a->SetActive(false); });
             s.Add(a, "A2");
             s.Add(s.Make("C", a), "C");
         });
         s.Mark("on");
         // Only what is still owed runs now: OnEnable for both components, and for C its first
         // Awake. Each Start then runs once, in the frame.
         a->SetActive(true);
         s.rt->RunFrames(1);
     },
     {"A1.Awake", "A2.Awake", "A1.OnEnable", "A1.OnDisable", "--on", "A1.OnEnable", "A2.OnEnable", "C.Awake",
      "C.OnEnable", "A1.Start", "A2.Start", "C.Start"}},

    {"OnDisableThatMovesAChildOutLeavesTheChildActive",
     [](const Scenario& s) {
         GameObject *p = nullptr, *c = nullptr;
         s.rt->BuildScene("s", [&] {
             p = s.Make("P");
             c = s.Make("C", p);
             // The move happens while the deactivation is under way. C no longer lies below P when
             // its turn would come, so it gets no OnDisable and stays active.
             s.Add(p, "P")->Once("OnDisable", [c] { c->transform->SetParent(nullptr); });
             s.Add(c, "C");
         });
         s.Mark("off");
         p->SetActive(false);
         s.Mark(c->activeInHierarchy() ? "C still active" : "C inactive");
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "--off", "P.OnDisable",
      "--C still active"}},

    {"OnDestroyThatCreatesAChildOfTheDyingObjectMakesARoot",
     [](const Scenario& s) {
         GameObject* p = nullptr;
         s.rt->BuildScene("s", [&] {
             p = s.Make("P");
             // A dying object cannot take new children, so N ends up at the scene root and
             // survives the end of the frame. It wakes inside the hook, ahead of the teardown of
             // P's old child C.
             s.Add(p, "P")->Once("OnDestroy", [&s, p] { s.Add(s.Make("N", p), "N"); });
             s.Add(s.Make("C", p), "C");
         });
         Destroy(p);
         s.Mark("frame");
         s.rt->RunFrames(1);
         GameObject* n = GameObject::Find("N");
         s.Mark(n && !n->transform->parent() ? "N is a root" : "N misplaced");
         // N was created during the teardown at the end of the previous frame, so its Start comes
         // in this one.
         s.rt->RunFrames(1);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "--frame", "P.OnDisable", "P.OnDestroy",
      "N.Awake", "N.OnEnable", "C.OnDisable", "C.OnDestroy", "--N is a root", "N.Start"}},

    {"ComponentActivatedByARoutineStartsBeforeItsFirstUpdate",
     [](const Scenario& s) {
         LogComponent* a = nullptr;
         GameObject* b = nullptr;
         s.rt->BuildScene("s", [&] {
             a = s.Add(s.Make("A"), "A");
             b = s.Make("B", nullptr, false);
             s.Add(b, "B", true);
         });
         // The routine belongs to A, because B is inactive and has to be woken from outside. It
         // resumes after the Starts and Updates of frame 1, so B's Start falls to frame 2, ahead
         // of its other hooks.
         a->StartCoroutine(AfterFrames(1, [b] { b->SetActive(true); }));
         s.Mark("frame 1");
         s.rt->RunFrames(1);  // 1/60 s: no fixed step yet
         s.Mark("frame 2");
         // Together the two frames make about 0.033 s, enough for one fixed step of 0.02 s, so
         // FixedUpdate comes before Update.
         s.rt->RunFrames(1);
     },
     {"A.Awake", "A.OnEnable", "A.Start", "--frame 1", "B.Awake", "B.OnEnable", "--frame 2", "B.Start",
      "B.FixedUpdate", "B.Update", "B.LateUpdate"}},
};

// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages. Without it, it would dump the bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, RunsTheExpectedCalls) {
    // The log is declared outside the block because components still write to it while the runtime
    // is torn down. The comparison stays inside the block, so those teardown calls are not part of
    // what is compared.
    CallLog log;
    {
        Runtime rt;
        GetParam().run(Scenario{&log, &rt});
        EXPECT_EQ(log, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The runtime going away unloads everything, survivors included, once each.
TEST(LifecycleTeardown, RuntimeEndRunsOnDisableAndOnDestroyForEveryAwakeObject) {
    CallLog log;
    {
        Runtime rt;
        rt.BuildScene("s", [&] {
            GameObject* k = GameObject::Create("K");
            k->AddComponent<LogComponent>(&log, "K");
            DontDestroyOnLoad(k);
            // Z is switched off before it gets its component, so that component never awakes. An
            // object that had no Awake gets neither OnDisable nor OnDestroy.
            GameObject* sleeper = GameObject::Create("Z");
            sleeper->SetActive(false);
            sleeper->AddComponent<LogComponent>(&log, "Z");
            GameObject::Create("L")->AddComponent<LogComponent>(&log, "L");
        });
        // Forgets the calls made while the scene woke. What the log holds afterwards comes from
        // the runtime's destructor at the closing brace.
        log.clear();
    }
    // The objects of the scene go before the survivors, although K was created first.
    EXPECT_EQ(log, (CallLog{"L.OnDisable", "L.OnDestroy", "K.OnDisable", "K.OnDestroy"}));
}

// A clone made through the copy constructor (Instantiate) is a new component.
TEST(LifecycleCopy, ACopiedComponentRunsItsOwnLifecycle) {
    CallLog log;
    Runtime rt;
    LogComponent* original = nullptr;
    rt.BuildScene("s", [&] { original = GameObject::Create("A")->AddComponent<LogComponent>(&log, "A"); });
    GameObject* copy = GameObject::Create("Copy");
    log.clear();
    // The copy takes over the label and log pointer, so the clone also logs as A. Clearing the log
    // beforehand leaves only the clone's calls in it, and a full Awake, OnEnable and Start shows
    // that the original's state of having started is not carried over.
    auto* clone = static_cast<LogComponent*>(copy->AttachComponent(std::make_unique<LogComponent>(*original)));
    rt.RunFrames(1);
    EXPECT_EQ(log, (CallLog{"A.Awake", "A.OnEnable", "A.Start"}));
    // The owner must be the object it was attached to, not the one the original belongs to.
    EXPECT_EQ(clone->gameObject, copy);
    EXPECT_EQ(clone->transform, copy->transform);
}

}  // namespace
