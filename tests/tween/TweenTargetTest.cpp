/*
 * These tests pin down how tweens are tied to a target: what ends them when the target is
 * destroyed, and what a kill by target reaches. A helper builds a tween on a small component and
 * counts its setter calls in a struct owned by the test, so a test can stop the target and then
 * check that the counts stay still. The fixture's Run steps frames of 0.1 s, so Run(3) is 0.3 s of
 * tween time. Destruction may take effect only at the end of a frame, so a frame has to run before
 * the counts are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "tests/support/LogCapture.h"

namespace {

// A component with a plain value, as a game component would have.
class Gauge : public Component {
public:
    float value = 0.0f;
};

// A tween of gauge->value whose setter counts its calls and notices, through
// a Ref, any call made after the gauge is gone.
struct Watched {
    // Counts setter calls only. Reads through the getter leave no trace here.
    int calls = 0;
    // A subset of calls: a late call raises both counters, because the setter counts before it
    // checks.
    int callsOnDeadTarget = 0;
};

// The tween keeps a reference to w, so w must outlive it or the tween must be killed first. The
// getter dereferences the raw gauge with no check, which means a tween that reads its start value
// after the gauge is gone would touch freed memory.
Tween& TweenGauge(Gauge* gauge, Watched& w, float end, float duration) {
    // Held by value in the setter, this Ref tests false once the gauge is destroyed, which the raw
    // pointer beside it cannot tell.
    Ref<Gauge> alive = gauge;
    return Tweens::To([gauge] { return gauge->value; },
                      [gauge, alive, &w](float v) {
                          ++w.calls;
                          if (!alive) {
                              ++w.callsOnDeadTarget;
                              return;
                          }
                          gauge->value = v;
                      },
                      end, duration)
        .SetTarget(gauge);
}

}  // namespace

using TweenTargets = TweenFixture;

// Ending quietly means that neither the setter nor a callback runs once the target is gone, OnKill
// included, unlike an explicit kill. Each case removes the gauge by a different route and must
// give the same result.
TEST_F(TweenTargets, DestroyedTargetEndsTheTweenQuietly) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, GameObject* child, Gauge* gauge)> destroy;
    };
    const Case cases[] = {
        {"its object destroyed", [](GameObject*, GameObject* child, Gauge*) { Destroy(child); }},
        {"a parent destroyed", [](GameObject* parent, GameObject*, Gauge*) { Destroy(parent); }},
        {"the component alone destroyed", [](GameObject*, GameObject*, Gauge* g) { Destroy(g); }},
        {"its scene unloaded", [](GameObject*, GameObject*, Gauge*) { Runtime::Current().UnloadAllScenes(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log is shared by the cases, so entries from the previous one must go
        // first.
        log.clear();
        GameObject* parent = GameObject::Create("Panel");
        GameObject* child = GameObject::Create("Gauge", parent->transform);
        Gauge* gauge = child->AddComponent<Gauge>();
        Watched w;
        TweenHandle h = TweenGauge(gauge, w, 10.0f, 1.0f)
                            .SetLoops(3)
                            .OnUpdate([&] { log.push_back("update"); })
                            .OnComplete([&] { log.push_back("complete"); })
                            .OnKill([&] { log.push_back("kill"); });
        // Three frames put the tween at 0.3 s of its 3 s, so it is in its first loop when the
        // target goes.
        Run(3);
        c.destroy(parent, child, gauge);
        Run(1);  // destruction is deferred to the end of this frame, or was immediate
        // The snapshot comes after the destroying frame, since a deferred destroy may still allow
        // one ordinary update within it.
        const int callsBefore = w.calls;
        const std::size_t logBefore = log.size();
        // 40 frames are 4 s, longer than the three loops together. A tween that had survived would
        // update, complete and be killed in this time, and the counts would show it.
        Run(40);
        EXPECT_EQ(w.callsOnDeadTarget, 0);
        EXPECT_EQ(w.calls, callsBefore);
        EXPECT_EQ(log.size(), logBefore);
        EXPECT_TRUE(std::find(log.begin(), log.end(), "kill") == log.end());
        EXPECT_FALSE(h.IsActive());
        // w is about to leave scope, and a tween still running would keep a reference to it into
        // the next case.
        Tweens::KillAll();
    }
}

// The getter would read through a dangling pointer when the delay ends, so the tween has to notice
// the loss before it starts. OnStart staying at 0 shows that it never got that far.
TEST_F(TweenTargets, DestroyedTargetDuringTheDelayEndsTheTweenBeforeItReadsAnything) {
    GameObject* go = GameObject::Create("Icon");
    Gauge* gauge = go->AddComponent<Gauge>();
    Watched w;
    int started = 0;
    TweenHandle h = TweenGauge(gauge, w, 10.0f, 1.0f).SetDelay(1.0f).OnStart([&] { ++started; });
    Destroy(go);
    // 2 s covers the 1 s delay and the whole 1 s duration.
    Run(20);
    EXPECT_EQ(w.calls, 0);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(h.IsActive());
}

// No SetTarget is called here: the shortcuts set it themselves, and the tweens are found both by
// the transform and by its object.
TEST_F(TweenTargets, ShortcutsTargetWhatTheyMoveAndStopWithIt) {
    GameObject* go = GameObject::Create("Plane");
    Transform* tr = go->transform;
    TweenHandle moves[] = {Tweens::Move(tr, {0, 10, 0}, 1), Tweens::LocalMove(tr, {0, 10, 0}, 1),
                           Tweens::Scale(tr, 2.0f, 1), Tweens::Rotate(tr, {0, 90, 0}, 1),
                           Tweens::LocalRotate(tr, {0, 90, 0}, 1), Tweens::ShakePosition(tr, 1)};
    EXPECT_TRUE(Tweens::IsTweening(tr));
    EXPECT_TRUE(Tweens::IsTweening(go));
    Run(2);
    Destroy(go);
    // Only 0.5 s of the 1 s durations has passed by now, so the tweens can only have ended because
    // the object was destroyed.
    Run(3);
    for (const TweenHandle& h : moves) EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(engine().activeCount(), 0u);
}

// A shortcut given null still returns a usable Tween, so the chained OnComplete needs no check by
// the caller. The tween is already ended, and its OnComplete does not run.
TEST_F(TweenTargets, ShortcutOnNothingLogsAndEndsAtOnce) {
    // This local hides the fixture's log inside the test.
    LogCapture log;
    const std::vector<std::string>& errors = log.errors;
    bool called = false;
    Tween& t = Tweens::Move(nullptr, {1, 2, 3}, 1).OnComplete([&] { called = true; });
    log.Stop();
    EXPECT_FALSE(t.IsActive());
    Run(3);
    EXPECT_FALSE(called);
    // Asserted rather than expected, because the next line indexes the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Move"), std::string::npos);
}

// Four tweens over two objects: one on each gauge, one on a's transform, and a sequence whose
// second step scales b's transform. The counts returned by Kill show which of them each target
// reaches.
TEST_F(TweenTargets, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Gauge* ga = a->AddComponent<Gauge>();
    Gauge* gb = b->AddComponent<Gauge>();
    Watched wa, wb;
    int completed = 0;
    TweenGauge(ga, wa, 10.0f, 1.0f).OnComplete([&] { ++completed; });
    Tweens::LocalMove(a->transform, {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    TweenGauge(gb, wb, 10.0f, 1.0f).SetEase(Ease::Linear);
    Sequence& s = Tweens::CreateSequence();
    float plain = 0.0f;
    s.Append(TweenValue(plain, 1.0f, 0.5f)).Append(Tweens::Scale(b->transform, 3.0f, 0.5f));
    Run(3);

    EXPECT_EQ(Tweens::Kill(ga), 1);   // the component's own tween
    EXPECT_EQ(Tweens::Kill(a), 1);    // the transform shortcut, through its object
    // A second kill finds nothing, so ended tweens are not counted again.
    EXPECT_EQ(Tweens::Kill(ga), 0);
    const float gaStopped = ga->value;
    const Vector3 aStopped = a->transform->localPosition();
    // The sequence counts as one, however many tweens it holds. At 0.3 s its first step of 0.5 s
    // is still running, yet completing it also carries the later scale step to its end value of 3.
    EXPECT_EQ(Tweens::Kill(b->transform, true), 1);  // the sequence holding a tween on it
    EXPECT_EQ(b->transform->localScale(), Vector3(3.0f));
    Run(5);
    EXPECT_EQ(ga->value, gaStopped);
    EXPECT_EQ(a->transform->localPosition(), aStopped);
    EXPECT_EQ(completed, 0);
    // The kill on b's transform did not reach the tween on b's gauge: eight linear frames give 0.8
    // * 10 = 8.
    EXPECT_NEAR(gb->value, 8.0f, 1e-4f);  // untouched by the kills
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(gb));
}

// Completing reaches a tween that is still waiting: at 0.2 s the scale is far from the end of its
// 5 s delay, yet it takes its end value and runs its OnComplete.
TEST_F(TweenTargets, KillByTargetWithCompleteSetsEndValues) {
    GameObject* go = GameObject::Create("Coin");
    int completed = 0;
    Tweens::Move(go->transform, {0, 4, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tweens::Scale(go->transform, Vector3{2, 3, 4}, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completed; });
    Run(2);
    EXPECT_EQ(Tweens::Kill(go, true), 2);
    EXPECT_EQ(go->transform->position(), (Vector3{0, 4, 0}));
    EXPECT_EQ(go->transform->localScale(), (Vector3{2, 3, 4}));
    EXPECT_EQ(completed, 2);
}

// Kill is re-entered here. The scale ends at 0.2 s and its callback completes the move, whose own
// callback calls Kill on the same target again. Each tween must count as ended before its callback
// runs, or the calls would go on recursing.
TEST_F(TweenTargets, CompletingATargetsTweensFromOneOfTheirOnCompletesEndsEachOnce) {
    GameObject* go = GameObject::Create("Ring");
    int completed = 0;
    auto completeAll = [&] {
        ++completed;
        Tweens::Kill(go, true);
    };
    Tweens::Scale(go->transform, 2.0f, 0.2f).OnComplete(completeAll);
    Tweens::LocalMove(go->transform, {0, 3, 0}, 5.0f).OnComplete(completeAll);
    Run(3);
    EXPECT_EQ(completed, 2);
    // The move lasts 5 s and only 0.3 s has run, so an exact end value proves that it was
    // completed by the kill.
    EXPECT_EQ(go->transform->localPosition(), (Vector3{0, 3, 0}));
    EXPECT_FALSE(Tweens::IsTweening(go));
}
