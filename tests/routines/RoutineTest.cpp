// Timed routines: ownership, ending, nesting, waits and their clocks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "tests/core/LogComponent.h"
#include "tests/core/RecordingSystem.h"
#include "tests/support/LogCapture.h"

namespace {

// Records its own destruction: a local of a routine shows when the
// routine's frame is freed.
struct FrameProbe {
    // Points to a log that the test owns. Tests declare the log before the scene, so it is
    // destroyed later and still exists when the scene's teardown frees routines that are left.
    CallLog* log;
    std::string name;
    ~FrameProbe() { log->push_back(name + " freed"); }
};

// A behaviour whose routine never finishes by itself, so if it has ended, something else ended it.
// ticks counts resumptions and not starts: it stays 0 until a frame has run.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    // As a member coroutine it counts into the Ticker it was called on, whichever component it is
    // then started on.
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

// Two objects, each with a Ticker; B is a child of A's sibling root P.
struct TickerScene {
    // The runtime owns the objects and components. The pointers below only borrow them and dangle
    // once a destruction or an unload has been carried out.
    Runtime rt;
    GameObject *a = nullptr, *parent = nullptr, *b = nullptr;
    Ticker *ta = nullptr, *tb = nullptr;
    TickerScene() {
        rt.BuildScene("tickers", [&] {
            a = GameObject::Create("A");
            ta = a->AddComponent<Ticker>();
            parent = GameObject::Create("P");
            b = GameObject::Create("B", parent->transform);
            tb = b->AddComponent<Ticker>();
        });
    }
};

struct EndingCase {
    const char* name;
    std::function<void(TickerScene&)> act;
    bool ends;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show the parameter;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class RoutineEnding : public ::testing::TestWithParam<EndingCase> {};

// Runs B's ticking routine for 3 frames, applies the action between frames and runs 4 more. A
// routine that survives has then ticked 3 + 4 = 7 times. In the ending cases the Ticker may
// already be freed, so only the scheduler is asked and ticks is not read.
TEST_P(RoutineEnding, FollowsTheOwnersObject) {
    TickerScene s;
    RoutineHandle h = s.tb->StartCoroutine(s.tb->Tick());
    s.rt.RunFrames(3);
    ASSERT_EQ(s.tb->ticks, 3);
    GetParam().act(s);
    // Destroy takes effect at the end of a frame, so frames have to run before the handle is
    // checked.
    s.rt.RunFrames(4);
    if (GetParam().ends) {
        EXPECT_FALSE(s.rt.routines().IsRunning(h));
        EXPECT_EQ(s.rt.routines().runningCount(), 0u);
    } else {
        EXPECT_TRUE(s.rt.routines().IsRunning(h));
        EXPECT_EQ(s.tb->ticks, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RoutineEnding,
    ::testing::Values(
        EndingCase{"DeactivatingItsObject", [](TickerScene& s) { s.b->SetActive(false); }, true},
        EndingCase{"DeactivatingAParent", [](TickerScene& s) { s.parent->SetActive(false); }, true},
        EndingCase{"DeactivatingAndReactivating",
                   [](TickerScene& s) {
                       // No frame runs between the two calls. A scheduler that only looked at the
                       // object's state on its next pass would find it active again and carry on,
                       // so the routine has to end at the deactivation itself.
                       s.b->SetActive(false);
                       s.b->SetActive(true);
                   },
                   true},
        EndingCase{"DestroyingItsObject", [](TickerScene& s) { Destroy(s.b); }, true},
        EndingCase{"DestroyingTheComponent", [](TickerScene& s) { Destroy(s.tb); }, true},
        EndingCase{"StopAllCoroutines", [](TickerScene& s) { s.tb->StopAllCoroutines(); }, true},
        EndingCase{"UnloadingTheScene", [](TickerScene& s) { s.rt.UnloadAllScenes(); }, true},
        EndingCase{"DisablingTheComponentDoesNot", [](TickerScene& s) { s.tb->enabled(false); }, false},
        EndingCase{"DeactivatingAnotherObjectDoesNot", [](TickerScene& s) { s.a->SetActive(false); }, false},
        EndingCase{"StopAllOnAnotherComponentDoesNot", [](TickerScene& s) { s.ta->StopAllCoroutines(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineOwnership, ARoutineFromAnotherComponentIsOwnedByTheOneItWasStartedOn) {
    TickerScene s;
    // B's member routine, started on A: it counts B's ticks, lives with A.
    RoutineHandle h = s.ta->StartCoroutine(s.tb->Tick());
    s.rt.RunFrames(2);
    EXPECT_EQ(s.tb->ticks, 2);
    EXPECT_EQ(s.ta->ticks, 0);

    s.b->SetActive(false);
    s.rt.RunFrames(2);
    EXPECT_TRUE(s.rt.routines().IsRunning(h)) << "B's object is not the owner";
    EXPECT_EQ(s.tb->ticks, 4);

    // Both calls go through B, whose ticks are being counted but which does not own the routine,
    // so neither may touch it.
    s.tb->StopCoroutine(h);
    s.tb->StopAllCoroutines();
    EXPECT_TRUE(s.rt.routines().IsRunning(h)) << "only the owner stops it";

    // A is the owner, so this ends the routine although the Ticker it counts into is still alive;
    // ticks stays at 4.
    s.a->SetActive(false);
    s.rt.RunFrames(2);
    EXPECT_FALSE(s.rt.routines().IsRunning(h));
    EXPECT_EQ(s.tb->ticks, 4);
}

// A behaviour stops its routines on the runtime's scheduler as it goes; a
// scheduler of its own hears nothing, so it looks the owner up first.
TEST(RoutineOwnership, ASchedulerOfItsOwnNeverResumesARoutineWhoseOwnerIsGone) {
    TickerScene s;
    RoutineScheduler own;
    // Started directly on a separate scheduler, the routine moves only when ResumeFramePass is
    // called on that scheduler. The runtime's frames do not drive it, which is why ticks is 1
    // after one frame and one pass.
    RoutineHandle h = own.Start(s.tb, s.tb->Tick());
    s.rt.RunFrames(1);
    own.ResumeFramePass();
    ASSERT_EQ(s.tb->ticks, 1);
    Destroy(s.b);
    // This frame carries out the destruction. It has to run before the next pass, or the owner
    // would still be there to be found.
    s.rt.RunFrames(1);
    own.ResumeFramePass();  // the Ticker is freed: resuming would count into it
    EXPECT_FALSE(own.IsRunning(h));
    EXPECT_EQ(own.runningCount(), 0u);
}

TEST(RoutineOwnership, StopCoroutineEndsOnlyThatRoutine) {
    TickerScene s;
    RoutineHandle first = s.ta->StartCoroutine(s.ta->Tick());
    RoutineHandle second = s.ta->StartCoroutine(s.ta->Tick());
    s.rt.RunFrames(1);
    s.ta->StopCoroutine(first);
    s.rt.RunFrames(3);
    EXPECT_FALSE(s.rt.routines().IsRunning(first));
    EXPECT_TRUE(s.rt.routines().IsRunning(second));
    // Both routines count in the first frame, and only the second one in the three frames after
    // the stop.
    EXPECT_EQ(s.ta->ticks, 2 + 3);
}

TEST(RoutineOwnership, StartingOnAnInactiveObjectIsRefusedWithoutRunningIt) {
    LogCapture capture;
    TickerScene s;
    s.a->SetActive(false);
    bool ran = false;
    // The pointer comes in as a parameter because parameters are copied into the coroutine's
    // frame. A capture would stay in the closure and be lost if the closure went away while the
    // routine was suspended.
    auto body = [](bool* ran) -> Routine {
        *ran = true;
        co_return;
    };
    // Calling body only creates the routine; its first statement runs once StartCoroutine accepts
    // it. ran staying false shows that the refusal came before that, and an id of 0 marks a handle
    // to no routine.
    RoutineHandle h = s.ta->StartCoroutine(body(&ran));
    EXPECT_EQ(h.id, 0u);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture.WarningContains("object 'A' is inactive"));
}

// --- nesting

Routine Inner(CallLog* log) {
    FrameProbe probe{log, "inner"};
    log->push_back("inner begins at " + std::to_string(Time::frameCount()));
    co_await NextFrame();
    co_await NextFrame();
    log->push_back("inner ends at " + std::to_string(Time::frameCount()));
}

Routine Outer(CallLog* log) {
    FrameProbe probe{log, "outer"};
    log->push_back("outer begins at " + std::to_string(Time::frameCount()));
    co_await Inner(log);
    log->push_back("outer resumes at " + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log->push_back("outer ends at " + std::to_string(Time::frameCount()));
}

// Started before the first frame, both routines begin at 0. Inner waits twice and ends in frame 2,
// its locals go before Outer continues in that same frame, and Outer's own wait carries it to
// frame 3. The fourth frame shows that nothing more is logged.
TEST(NestedRoutine, RunsInsideItsCallerAndHandsBackInTheSameFrame) {
    CallLog log;
    TickerScene s;
    RoutineHandle h = s.ta->StartCoroutine(Outer(&log));
    s.rt.RunFrames(4);
    EXPECT_EQ(log, (CallLog{"outer begins at 0", "inner begins at 0", "inner ends at 2", "inner freed",
                            "outer resumes at 2", "outer ends at 3", "outer freed"}));
    EXPECT_FALSE(s.rt.routines().IsRunning(h));
}

TEST(NestedRoutine, EndingTheCallerFreesTheRoutineItAwaits) {
    CallLog log;
    TickerScene s;
    s.ta->StartCoroutine(Outer(&log));
    s.rt.RunFrames(1);
    // After one frame Inner is suspended at its second wait and Outer is suspended on Inner.
    // Deactivating A frees both at once, the inner one first, without another frame; the frames
    // run afterwards must add nothing.
    s.a->SetActive(false);
    EXPECT_EQ(log, (CallLog{"outer begins at 0", "inner begins at 0", "inner freed", "outer freed"}));
    s.rt.RunFrames(3);
    EXPECT_EQ(log.size(), 4u);
}

// --- a routine that ends itself

struct SelfStopCase {
    const char* name;
    std::function<void(Ticker&)> stop;
};

void PrintTo(const SelfStopCase& c, std::ostream* os) { *os << c.name; }

class SelfStop : public ::testing::TestWithParam<SelfStopCase> {};

// stop is taken by value, so the coroutine's frame holds its own copy and can still call it after
// the first suspension.
Routine StopsItself(CallLog* log, Ticker* self, std::function<void(Ticker&)> stop) {
    FrameProbe probe{log, "routine"};
    co_await NextFrame();
    log->push_back("stopping");
    // The coroutine is executing at this point, and destroying a coroutine that is not suspended
    // is undefined behaviour. Stopping must therefore leave the frame alone until the next
    // co_await suspends it, which is why the entry after this call is still logged.
    stop(*self);
    log->push_back("runs on to its next wait");
    co_await NextFrame();
    log->push_back("never");
}

TEST_P(SelfStop, IsFreedOnceItSuspends) {
    CallLog log;
    TickerScene s;
    RoutineHandle h = s.ta->StartCoroutine(StopsItself(&log, s.ta, GetParam().stop));
    s.rt.RunFrames(1);
    EXPECT_EQ(log, (CallLog{"stopping", "runs on to its next wait", "routine freed"}));
    EXPECT_FALSE(s.rt.routines().IsRunning(h));
    s.rt.RunFrames(2);
    EXPECT_EQ(log.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SelfStop,
    ::testing::Values(SelfStopCase{"StopAllCoroutines", [](Ticker& t) { t.StopAllCoroutines(); }},
                      SelfStopCase{"DeactivatingItsObject", [](Ticker& t) { t.gameObject->SetActive(false); }},
                      SelfStopCase{"UnloadingItsScene", [](Ticker&) { Runtime::Current().UnloadAllScenes(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelfStop, ARoutineThatStopsItselfBeforeItsFirstWaitNeverResumes) {
    CallLog log;
    TickerScene s;
    auto body = [](CallLog* log, Ticker* self) -> Routine {
        FrameProbe probe{log, "routine"};
        self->StopAllCoroutines();
        co_await NextFrame();
        log->push_back("never");
    };
    // The stop comes while StartCoroutine is still on the stack, and the first co_await then gives
    // the frame up. The log is read before any frame has run, so the routine must be freed by the
    // time StartCoroutine returns.
    RoutineHandle h = s.ta->StartCoroutine(body(&log, s.ta));
    EXPECT_EQ(log, (CallLog{"routine freed"}));
    EXPECT_FALSE(s.rt.routines().IsRunning(h));
    s.rt.RunFrames(2);
    EXPECT_EQ(log.size(), 1u);
}

TEST(SelfStop, DestroyingItsOwnObjectEndsItAtTheEndOfTheFrame) {
    CallLog log;
    TickerScene s;
    auto body = [](CallLog* log, Ticker* self) -> Routine {
        FrameProbe probe{log, "routine"};
        // This only requests the destruction, so the routine is still running after StartCoroutine
        // returns and resumes once more in frame 2. The object goes at the end of that frame and
        // takes the routine with it, before an entry for frame 3 can be logged.
        Destroy(self->gameObject);
        for (;;) {
            co_await NextFrame();
            log->push_back("frame " + std::to_string(Time::frameCount()));
        }
    };
    s.rt.RunFrames(1);
    RoutineHandle h = s.ta->StartCoroutine(body(&log, s.ta));
    EXPECT_TRUE(s.rt.routines().IsRunning(h));
    s.rt.RunFrames(3);
    // Requested between frames 1 and 2: the object lives through frame 2.
    EXPECT_EQ(log, (CallLog{"frame 2", "routine freed"}));
}

// --- states

TEST(RoutineState, RunningWhileItWaitsThenFinishedOrStopped) {
    TickerScene s;
    auto twoFrames = []() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
    };
    RoutineHandle finishing = s.ta->StartCoroutine(twoFrames());
    RoutineHandle stopped = s.ta->StartCoroutine(s.ta->Tick());
    RoutineHandle immediate = s.ta->StartCoroutine([]() -> Routine { co_return; }());
    EXPECT_FALSE(s.rt.routines().IsRunning(immediate)) << "finished within StartCoroutine";
    // Only the two waiting routines are counted; the one that finished on its first run is already
    // gone.
    EXPECT_EQ(s.rt.routines().runningCount(), 2u);
    s.rt.RunFrames(1);
    EXPECT_TRUE(s.rt.routines().IsRunning(finishing));
    s.rt.RunFrames(1);
    EXPECT_FALSE(s.rt.routines().IsRunning(finishing));
    EXPECT_TRUE(s.rt.routines().IsRunning(stopped));
    // Stopping takes effect at once, as no frame runs before the checks below. A default handle
    // refers to no routine and reads as not running.
    s.ta->StopCoroutine(stopped);
    EXPECT_FALSE(s.rt.routines().IsRunning(stopped));
    EXPECT_FALSE(s.rt.routines().IsRunning(RoutineHandle{}));
    EXPECT_EQ(s.rt.routines().runningCount(), 0u);
}

TEST(RoutineState, AnExceptionIsReportedAndEndsTheRoutine) {
    LogCapture capture;
    CallLog log;
    TickerScene s;
    auto body = [](CallLog* log) -> Routine {
        FrameProbe probe{log, "routine"};
        co_await NextFrame();
        // Thrown in frame 1, while the scheduler is resuming the routine. The exception must not
        // escape from RunFrames: it becomes a logged error, unwinding destroys the probe, and the
        // second frame still runs.
        throw std::runtime_error("wing fell off");
    };
    RoutineHandle h = s.ta->StartCoroutine(body(&log));
    s.rt.RunFrames(2);
    EXPECT_TRUE(capture.ErrorContains("wing fell off"));
    EXPECT_FALSE(s.rt.routines().IsRunning(h));
    EXPECT_EQ(log, (CallLog{"routine freed"}));
}

// --- waits and their clocks

struct ClockCase {
    float timeScale;
    int realWaitEndsAtFrame;  // 4 s of real time at 60 frames per second
    int gameWaitEndsAtFrame;  // -1: not within the run
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class WaitClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(WaitClock, RealTimeWaitsIgnoreTheTimeScaleAndGameTimeWaitsFollowIt) {
    TickerScene s;
    Time::timeScale(GetParam().timeScale);
    int realEnded = -1, gameEnded = -1;
    // The awaiter is passed by value and moved into the co_await, so the same body serves both
    // clocks. endedAt keeps its -1 if the wait does not end within the run.
    auto wait = [](WaitAwaiter w, int* endedAt) -> Routine {
        co_await std::move(w);
        *endedAt = Time::frameCount();
    };
    s.ta->StartCoroutine(wait(WaitForSecondsRealtime(4), &realEnded));
    s.ta->StartCoroutine(wait(WaitForSeconds(4), &gameEnded));
    s.rt.RunFrames(600);
    EXPECT_EQ(realEnded, GetParam().realWaitEndsAtFrame);
    EXPECT_EQ(gameEnded, GetParam().gameWaitEndsAtFrame);
}

// At 60 frames per second, 4 s of real time is 240 frames at any scale. Game time advances by
// scale / 60 a frame: scale 2 needs 120 frames, 0.5 needs 480, and 0.001 would need 240000, far
// past the 600 that are run. Test names may not contain a decimal point, so the scale is
// multiplied by 1000, and 0.5 gives Scale500.
INSTANTIATE_TEST_SUITE_P(TimeScales, WaitClock,
                         ::testing::Values(ClockCase{0.001f, 240, -1}, ClockCase{1.0f, 240, 240},
                                           ClockCase{2.0f, 240, 120}, ClockCase{0.5f, 240, 480}),
                         [](const auto& info) { return "Scale" + std::to_string(int(info.param.timeScale * 1000)); });

// Starting the routine does not test the condition. Five frames with it closed make five tests,
// the sixth finds it open and resumes the routine in the same frame, and the last three frames add
// no tests because the wait is over.
TEST(Waits, WaitUntilIsTestedOncePerFrameFromTheNextFrame) {
    TickerScene s;
    int tests = 0;
    bool open = false;
    int resumedAt = -1;
    auto body = [](int* tests, bool* open, int* resumedAt) -> Routine {
        // The copy capture copies the two pointers, not what they point to, so the condition sees
        // the test set open later.
        co_await WaitUntil([=] {
            ++*tests;
            return *open;
        });
        *resumedAt = Time::frameCount();
    };
    s.ta->StartCoroutine(body(&tests, &open, &resumedAt));
    EXPECT_EQ(tests, 0);
    s.rt.RunFrames(5);
    EXPECT_EQ(tests, 5);
    open = true;
    s.rt.RunFrames(1);
    EXPECT_EQ(resumedAt, 6);
    s.rt.RunFrames(3);
    EXPECT_EQ(tests, 6);
}

TEST(Waits, AConditionThatDeactivatesItsOwnerEndsTheRoutineSafely) {
    CallLog log;
    TickerScene s;
    auto body = [](CallLog* log, GameObject* owner) -> Routine {
        FrameProbe probe{log, "routine"};
        // The condition returns true after deactivating its owner, so a scheduler that acted on
        // the result alone would resume a routine that has already been ended. The end has to win
        // over the result.
        co_await WaitUntil([owner] {
            owner->SetActive(false);
            return true;
        });
        log->push_back("never");
    };
    RoutineHandle h = s.ta->StartCoroutine(body(&log, s.a));
    s.rt.RunFrames(2);
    EXPECT_EQ(log, (CallLog{"routine freed"}));
    EXPECT_FALSE(s.rt.routines().IsRunning(h));
}

TEST(Waits, WaitWhileResumesWhenItsConditionTurnsFalse) {
    TickerScene s;
    int remaining = 3, resumedAt = -1;
    auto body = [](int* remaining, int* resumedAt) -> Routine {
        // Each test lowers the count first: 2 and 1 keep the routine waiting, and 0 in frame 3
        // ends the wait.
        co_await WaitWhile([=] { return --*remaining > 0; });
        *resumedAt = Time::frameCount();
    };
    s.ta->StartCoroutine(body(&remaining, &resumedAt));
    s.rt.RunFrames(5);
    EXPECT_EQ(resumedAt, 3);
}

TEST(Waits, WaitForFixedUpdateResumesAfterEachPhysicsStep) {
    CallLog log;
    Runtime rt;
    LogComponent* c = nullptr;
    rt.BuildScene("s", [&] { c = GameObject::Create("A")->AddComponent<LogComponent>(&log, "A", true); });
    rt.AddSystem(std::make_unique<RecordingSystem>(&log));
    std::vector<float> deltas;
    auto body = [](LogComponent* c, std::vector<float>* deltas) -> Routine {
        for (;;) {
            co_await WaitForFixedUpdate();
            c->Note("after step");
            deltas->push_back(Time::deltaTime());
        }
    };
    c->StartCoroutine(body(c, &deltas));
    // Drops the entries logged while the scene was built, so the expected list covers just the one
    // frame.
    log.clear();
    rt.RunFrames(1, 0.05);  // two steps, 0.01 s banked
    EXPECT_EQ(log, (CallLog{"BeginFrame", "BeginFixedStep", "A.FixedUpdate", "FixedStep", "A.after step",
                            "BeginFixedStep", "A.FixedUpdate", "FixedStep", "A.after step", "A.Update", "Animate",
                            "A.LateUpdate", "Render"}));
    // While a routine resumes after a physics step, Time::deltaTime() reads the 0.02 s step and
    // not the 0.05 s frame.
    EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.02f}));
}

TEST(Waits, WaitForFixedUpdateAwaitedInsideFixedUpdateResumesAfterThatStep) {
    CallLog log;
    Runtime rt;
    LogComponent* c = nullptr;
    rt.BuildScene("s", [&] { c = GameObject::Create("A")->AddComponent<LogComponent>(&log, "A", true); });
    rt.AddSystem(std::make_unique<RecordingSystem>(&log));
    auto body = [](LogComponent* c) -> Routine {
        co_await WaitForFixedUpdate();
        c->Note("after step");
    };
    // The routine starts inside the first FixedUpdate, ahead of that step's FixedStep entry. It
    // resumes after this same step and finishes, so the second step of the 0.04 s frame is not
    // followed by a note.
    c->Once("FixedUpdate", [c, body] { c->StartCoroutine(body(c)); });
    log.clear();
    rt.RunFrames(1, 0.04);
    EXPECT_EQ(log, (CallLog{"BeginFrame", "BeginFixedStep", "A.FixedUpdate", "FixedStep", "A.after step",
                            "BeginFixedStep", "A.FixedUpdate", "FixedStep", "A.Update", "Animate", "A.LateUpdate",
                            "Render"}));
}

// --- routines started during a pass

TEST(PassSafety, RoutinesStartedDuringThePassWaitForTheNextOne) {
    CallLog log;
    TickerScene s;
    auto child = [](CallLog* log, auto w) -> Routine {
        log->push_back("child begins at " + std::to_string(Time::frameCount()));
        co_await std::move(w);
        log->push_back("child resumes at " + std::to_string(Time::frameCount()));
    };
    // This coroutine lambda has a capture, which stays in the closure and not in the coroutine's
    // frame. The closure is a local of the test, so child is still there when the routine uses it
    // after its first wait.
    auto parent = [child](CallLog* log, Ticker* other) -> Routine {
        co_await NextFrame();
        // Each child runs up to its wait inside StartCoroutine, before the parent carries on. Zero
        // seconds and an empty condition leave nothing to wait for, yet those two hold until frame
        // 2 just like the first, so the pass that started them does not resume them.
        other->StartCoroutine(child(log, NextFrame()));
        other->StartCoroutine(child(log, WaitForSeconds(0)));
        other->StartCoroutine(child(log, WaitUntil({})));
        log->push_back("parent carries on at " + std::to_string(Time::frameCount()));
    };
    s.ta->StartCoroutine(parent(&log, s.tb));
    s.rt.RunFrames(3);
    EXPECT_EQ(log, (CallLog{"child begins at 1", "child begins at 1", "child begins at 1", "parent carries on at 1",
                            "child resumes at 2", "child resumes at 2", "child resumes at 2"}));
}

TEST(PassSafety, ARoutineStartedInUpdateResumesNoSoonerThanTheNextFrame) {
    CallLog log;
    Runtime rt;
    LogComponent* c = nullptr;
    rt.BuildScene("s", [&] { c = GameObject::Create("A")->AddComponent<LogComponent>(&log, "A"); });
    auto body = [](CallLog* log) -> Routine {
        // Zero seconds are over as soon as the wait begins, in the Update of frame 1, but the
        // routine is still held until frame 2.
        co_await WaitForSeconds(0);
        log->push_back("resumed at " + std::to_string(Time::frameCount()));
    };
    c->Once("Update", [c, body, &log] { c->StartCoroutine(body(&log)); });
    rt.RunFrames(3);
    EXPECT_EQ(log, (CallLog{"A.Awake", "A.OnEnable", "A.Start", "resumed at 2"}));
}

TEST(PassSafety, StoppingOtherRoutinesFromARoutineSkipsThemSafely) {
    CallLog log;
    TickerScene s;
    auto stopper = [](Ticker* victim) -> Routine {
        for (;;) {
            co_await NextFrame();
            victim->StopAllCoroutines();
        }
    };
    auto victim = [](CallLog* log) -> Routine {
        FrameProbe probe{log, "victim"};
        for (;;) {
            co_await NextFrame();
            log->push_back("victim ran");
        }
    };
    // The stopper is started first and resumes first, so in frame 1 it ends the victim while that
    // is suspended and due in the same pass. An entry "victim ran" would mean the pass had resumed
    // it anyway. In later frames there is nothing left to stop.
    s.ta->StartCoroutine(stopper(s.tb));
    s.tb->StartCoroutine(victim(&log));
    s.rt.RunFrames(3);
    EXPECT_EQ(log, (CallLog{"victim freed"}));
}

// The starter is interrupted, not suspended, while the routine it starts
// runs: stopping it there must leave its frame alone until it suspends,
// whether or not the records move meanwhile.
TEST(PassSafety, ARoutineStoppedByOneItStartsRunsOnToItsWaitAndIsThenFreed) {
    for (int moving : {0, 300}) {
        SCOPED_TRACE(std::to_string(moving) + " routines started by the stopper");
        CallLog log;
        TickerScene s;
        auto stopper = [](Ticker* starterOwner, Ticker* self, int moving) -> Routine {
            // These go on the stopper's own component, so stopping the starter's component on the
            // next line leaves them running.
            for (int i = 0; i < moving; ++i) self->StartCoroutine(self->Tick());
            starterOwner->StopAllCoroutines();
            co_await NextFrame();
        };
        auto starter = [stopper](CallLog* log, Ticker* self, Ticker* other, int moving) -> Routine {
            FrameProbe probe{log, "starter"};
            co_await NextFrame();
            other->StartCoroutine(stopper(self, other, moving));
            log->push_back("starter runs on");
            co_await NextFrame();
            log->push_back("never");
        };
        RoutineHandle h = s.ta->StartCoroutine(starter(&log, s.ta, s.tb, moving));
        s.rt.RunFrames(3);
        EXPECT_EQ(log, (CallLog{"starter runs on", "starter freed"}));
        EXPECT_FALSE(s.rt.routines().IsRunning(h));
        // The stopper ends in frame 2 and the starter is freed in frame 1, which leaves just the
        // Tickers. They start in frame 1 and tick in frames 2 and 3, so 300 of them make 600
        // ticks.
        EXPECT_EQ(s.rt.routines().runningCount(), static_cast<std::size_t>(moving));
        EXPECT_EQ(s.tb->ticks, 2 * moving);
    }
}

// A running routine writes its next wait into the scheduler's record of it;
// the records move when routines start (the array grows) or end (the
// array closes up), and a nested routine runs in its caller's record.
TEST(RecordsMove, ARoutineWaitsInItsOwnRecordAfterStartingEnoughRoutinesToMoveThem) {
    CallLog log;
    TickerScene s;
    auto startMany = [](Ticker* t) {
        for (int i = 0; i < 300; ++i) t->StartCoroutine(t->Tick());
    };
    auto inner = [startMany](CallLog* log, Ticker* t) -> Routine {
        // The starts happen while this routine is running, so the wait on the next line has to go
        // to wherever its record is by then. A pointer to the record kept from before the resume
        // would be stale.
        startMany(t);
        co_await NextFrame();
        log->push_back("inner resumes at " + std::to_string(Time::frameCount()));
    };
    auto outer = [inner, startMany](CallLog* log, Ticker* t) -> Routine {
        co_await NextFrame();
        co_await inner(log, t);
        startMany(t);  // running again once the inner routine has returned
        co_await WaitForSeconds(0);
        log->push_back("outer resumes at " + std::to_string(Time::frameCount()));
    };
    s.ta->StartCoroutine(outer(&log, s.tb));
    s.rt.RunFrames(4);
    // Frame 1 enters the inner routine, frame 2 ends it and begins the zero-second wait, and frame
    // 3 completes that wait. The 600 still running are the two batches of 300 Tickers, which never
    // finish by themselves.
    EXPECT_EQ(log, (CallLog{"inner resumes at 2", "outer resumes at 3"}));
    EXPECT_EQ(s.rt.routines().runningCount(), 600u);
}

TEST(RecordsMove, RoutinesEndingBeforeOthersLeaveEveryKindOfWaitAsItWas) {
    TickerScene s;
    auto once = []() -> Routine { co_await NextFrame(); };
    auto wait = [](auto w, int* endedAt) -> Routine {
        co_await std::move(w);
        *endedAt = Time::frameCount();
    };
    for (int i = 0; i < 3; ++i) s.ta->StartCoroutine(once());  // they end in frame 1, moving the records below
    bool open = false;
    // A wait that got lost when the records moved would leave its -1 in place.
    int game = -1, real = -1, condition = -1, fixed = -1;
    s.ta->StartCoroutine(wait(WaitForSeconds(0.1), &game));
    s.ta->StartCoroutine(wait(WaitForSecondsRealtime(0.05), &real));
    s.ta->StartCoroutine(wait(WaitUntil([&open] { return open; }), &condition));
    s.ta->StartCoroutine(wait(WaitForFixedUpdate(), &fixed));
    s.rt.RunFrames(4);
    open = true;
    s.rt.RunFrames(4);
    // 60 frames a second; the first 0.02 s physics step comes in frame 2.
    EXPECT_EQ(game, 6);
    // 0.05 s is 3 frames and 0.1 s is 6. The condition opens after frame 4, so the test in frame 5
    // is the first to find it true.
    EXPECT_EQ(real, 3);
    EXPECT_EQ(condition, 5);
    EXPECT_EQ(fixed, 2);
    EXPECT_EQ(s.rt.routines().runningCount(), 0u);
}

TEST(PassSafety, ManyStartsAndStopsReuseTheSchedulerRecords) {
    TickerScene s;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) s.ta->StartCoroutine(s.ta->Tick());
        s.rt.RunFrames(1);
        s.ta->StopAllCoroutines();
        // If stopped routines were still resumed, this extra frame would add at least 20 ticks a
        // round and push the total past 1000.
        s.rt.RunFrames(1);
    }
    EXPECT_EQ(s.rt.routines().runningCount(), 0u);
    EXPECT_EQ(s.ta->ticks, 50 * 20);
}

}  // namespace
