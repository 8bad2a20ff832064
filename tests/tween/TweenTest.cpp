/*
 * These tests cover a single tween's life: its start value, ease, loops, delay, clock, callbacks,
 * early ending and handle. Most make a tween on a local variable, step the fixture by frames of
 * 0.1 s and compare the variable with a value worked out by hand. Values in mid-flight are
 * compared with a tolerance, while end values are mostly compared exactly, since a finished tween
 * must land on its end and not near it. The tweens refer to locals of the test, so loops over
 * cases kill what is left before the next tween is made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace {
// Allows for the rounding that builds up when frame times are added together.
constexpr float kTol = 1e-4f;
}

using TweenBasics = TweenFixture;

// At half time OutQuad gives 0.75, so v is 2 + 10 * 0.75 = 9.5.
TEST_F(TweenBasics, MovesFromTheValueAtItsStartAlongTheDefaultEase) {
    float v = 2.0f;
    TweenValue(v, 12.0f, 1.0f);
    EXPECT_EQ(v, 2.0f);  // nothing moves before the first frame
    Run(5);
    EXPECT_NEAR(v, 2.0f + 10.0f * Easing::Evaluate(Ease::OutQuad, 0.5f), kTol);
    // Eleven frames for a 1 s tween: the spare one keeps rounding in the summed time from leaving
    // it just short of its end.
    Run(6);
    EXPECT_EQ(v, 12.0f);
    EXPECT_EQ(engine().activeCount(), 0u);
}

// The two tweens differ only in the default at the moment they were made. Half way, InQuad gives
// 0.5 * 0.5 = 0.25 and OutQuad gives 0.75.
TEST_F(TweenBasics, DefaultEaseIsReadWhenATweenIsMade) {
    const Ease saved = Tweens::defaultEase;
    Tweens::defaultEase = Ease::InQuad;
    float a = 0.0f, b = 0.0f;
    TweenValue(a, 1.0f, 1.0f);
    // Restored before any frame runs, so a tween that looked up the default while updating would
    // give 0.75 for a as well. The default is also shared by later tests.
    Tweens::defaultEase = saved;
    TweenValue(b, 1.0f, 1.0f);
    Run(5);
    EXPECT_NEAR(a, 0.25f, kTol);
    EXPECT_NEAR(b, 0.75f, kTol);
}

// Components move independently and in either direction: at half time q.y has gone from 1 towards
// -1 and stands at 0, while q.z has gone from 1 to 3 on its way to 5.
TEST_F(TweenBasics, VectorAndColourTweensMoveEveryComponent) {
    Vector2 p{0, 10};
    Vector3 q{1, 1, 1};
    Color c{0, 0, 0, 0};
    Tweens::To([&] { return p; }, [&](Vector2 v) { p = v; }, Vector2{10, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](const Vector3& v) { q = v; }, Vector3{3, -1, 5}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0.25f, 1}, 1.0f).SetEase(Ease::Linear);
    Run(5);
    EXPECT_NEAR(p.x, 5.0f, kTol);
    EXPECT_NEAR(p.y, 5.0f, kTol);
    EXPECT_NEAR(q.x, 2.0f, kTol);
    EXPECT_NEAR(q.y, 0.0f, kTol);
    EXPECT_NEAR(q.z, 3.0f, kTol);
    EXPECT_NEAR(c.g, 0.25f, kTol);
    EXPECT_NEAR(c.a, 0.5f, kTol);
    Run(6);
    EXPECT_EQ(q, (Vector3{3, -1, 5}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
}

// A fade has to read the current colour on each update and replace only its alpha. Had it kept the
// colour from its start, the green set half way through would be overwritten with 0.
TEST_F(TweenBasics, FadeMovesOnlyTheAlphaAndKeepsOtherChangesToTheColour) {
    Color c{1, 0, 0, 1};
    Tweens::Fade([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Run(3);
    c.g = 1.0f;  // someone else tints it meanwhile
    Run(2);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_NEAR(c.a, 0.5f, kTol);
    Run(6);
    EXPECT_EQ(c.a, 0.0f);
}

// 0.25 s takes three frames of 0.1 s, hence three updates. The last update comes before
// OnComplete, and OnKill also runs after a natural end. The three spare frames show that nothing
// runs afterwards.
TEST_F(TweenBasics, CallbacksRunInOrder) {
    float v = 0.0f;
    TweenValue(v, 1.0f, 0.25f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Run(6);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "complete", "kill"}));
}

// Even with no duration, the value is not set on creation. It waits for the first frame, so
// callbacks added after the call are in place when it completes.
TEST_F(TweenBasics, ZeroLengthTweenCompletesOnItsFirstUpdate) {
    float v = 0.0f;
    int completed = 0;
    TweenValue(v, 5.0f, 0.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(v, 0.0f);
    Run(1);
    EXPECT_EQ(v, 5.0f);
    Run(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine().activeCount(), 0u);
}

// Two frames are 0.2 s, which the tween counts as 0.4 s, giving 4. Six frames count as 1.2 s, so
// it has ended well before a full second of frames.
TEST_F(TweenBasics, SpeedScalesTheTweensClock) {
    float v = 0.0f;
    TweenValue(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetSpeed(2.0f);
    Run(2);
    EXPECT_NEAR(v, 4.0f, kTol);
    Run(4);
    EXPECT_EQ(v, 10.0f);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenBasics, LoopsAtChosenTimes) {
    // Worked examples: restart at 2.3 s is 0.3 into the third loop, giving 3. Yoyo at 1.2 s is 0.2
    // into the way back, giving 10 - 2 = 8. Incremental at 2.5 s has 20 from two full loops plus
    // 10 * 0.75 from OutQuad. The InQuad yoyo at 1.3 s eases the mirrored time 0.7, giving 0.49;
    // easing 0.3 and then mirroring the result would give 0.91.
    struct Case {
        const char* name;
        LoopType type;
        Ease ease;
        int frames;  // of 0.1 s
        float expected;
    };
    // 0 -> 10 over 1 s, three loops.
    const Case cases[] = {
        {"restart, second loop", LoopType::Restart, Ease::Linear, 15, 5.0f},
        {"restart, third loop", LoopType::Restart, Ease::Linear, 23, 3.0f},
        {"restart, finished", LoopType::Restart, Ease::Linear, 40, 10.0f},
        {"yoyo, going back", LoopType::Yoyo, Ease::Linear, 12, 8.0f},
        {"yoyo, back half mirrors the ease in time", LoopType::Yoyo, Ease::InQuad, 13, 10.0f * 0.49f},
        {"yoyo, third loop forwards again", LoopType::Yoyo, Ease::Linear, 24, 4.0f},
        {"yoyo, odd count ends on the end", LoopType::Yoyo, Ease::Linear, 40, 10.0f},
        {"incremental, second loop", LoopType::Incremental, Ease::Linear, 15, 15.0f},
        {"incremental, third loop", LoopType::Incremental, Ease::OutQuad, 25, 20.0f + 7.5f},
        {"incremental, finished", LoopType::Incremental, Ease::Linear, 40, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases stop in mid-loop, and the tween left behind refers to a v that no longer
        // exists.
        engine().KillAll();
        float v = 0.0f;
        TweenValue(v, 10.0f, 1.0f).SetEase(c.ease).SetLoops(3, c.type);
        Run(c.frames);
        EXPECT_NEAR(v, c.expected, 2e-3f);
    }
}

TEST_F(TweenBasics, YoyoWithAnEvenCountEndsOnTheStartAndCountsElapsedOverLoops) {
    float v = 1.0f;
    // Two loops bring the value back to where it began, so the end value of an even yoyo is the
    // start, 1, and not the 3 that was asked for.
    Tween& t = TweenValue(v, 3.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    TweenHandle h = t;
    Run(15);
    // Elapsed goes on past the 1 s duration into the second loop instead of starting again from 0.
    EXPECT_NEAR(h.Elapsed(), 1.5f, kTol);
    Run(10);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

// 1023 frames are 102.3 s: 102 whole loops and 0.3 of the next, giving 3. The tolerance is wider
// because rounding adds up over that many frames.
TEST_F(TweenBasics, EndlessLoopsKeepGoing) {
    float v = 0.0f;
    TweenHandle h = TweenValue(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    Run(1023);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(v, 3.0f, 5e-3f);
}

// ---------------------------------------------------------------- delays and clocks

TEST_F(TweenBasics, DelayHoldsTheTweenAndTheStartValueIsReadAfterIt) {
    float v = 0.0f;
    int started = 0;
    // OnStart belongs to the end of the delay, not to the creation of the tween.
    TweenValue(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    Run(3);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(v, 0.0f);
    v = 4.0f;  // moved by something else during the delay
    // Ten frames make 1 s: 0.5 s of delay and half of the tween. From 4 that gives 7; a start
    // value read at creation would give 5.
    Run(7);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(v, 4.0f + 6.0f * 0.5f, kTol);
    Run(6);
    EXPECT_EQ(v, 10.0f);
}

// SetUpdate(true) puts a tween on unscaled time. After five frames the real one is half way at 5,
// while the scaled one has advanced by 0.5 * 0.001 = 0.0005 s and stands at 0.005.
TEST_F(TweenBasics, RealTimeTweensIgnoreTheTimeScale) {
    Time::timeScale(0.001f);
    float game = 0.0f, real = 0.0f;
    bool realDone = false;
    TweenValue(game, 10.0f, 1.0f).SetEase(Ease::Linear);
    TweenValue(real, 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { realDone = true; });
    Run(5);
    EXPECT_NEAR(real, 5.0f, kTol);
    EXPECT_NEAR(game, 10.0f * 0.0005f, 1e-5f);
    Run(6);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(real, 10.0f);
    EXPECT_NEAR(game, 10.0f * 0.0011f, 1e-5f);
    // Only the scaled tween is left, barely begun.
    EXPECT_EQ(engine().activeCount(), 1u);
}

// The pause of 1 s is longer than the 0.7 s that remained, so time that leaked through would
// finish the tween. After Play it goes on from 0.3 s, and two frames more give 5.
TEST_F(TweenBasics, PausedTweenHoldsItsPlace) {
    float v = 0.0f;
    Tween& t = TweenValue(v, 10.0f, 1.0f).SetEase(Ease::Linear);
    Run(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(10);
    EXPECT_NEAR(v, 3.0f, kTol);
    t.Play();
    Run(2);
    EXPECT_NEAR(v, 5.0f, kTol);
}

TEST_F(TweenBasics, SettingsChangedWhileRunningTakeEffectNextFrame) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(Tween&);
        // The change comes at 1.2 s and the reading at 1.3 s, 0.3 into the second loop. InQuad
        // gives 0.3 * 0.3 = 0.09. Speed 3 applies only to the new frame, so time is 1.2 + 0.3 =
        // 1.5 and the value 5; past time is not rescaled. Yoyo treats the second loop as the way
        // back, giving 7, and incremental adds the first loop's 10, giving 13.
        float expected;  // 0 -> 10 over 1 s, linear, endless: 12 frames of 0.1 s, the change, one more
    };
    const Case cases[] = {
        {"ease", [](Tween& t) { t.SetEase(Ease::InQuad); }, 10.0f * 0.09f},
        {"speed", [](Tween& t) { t.SetSpeed(3.0f); }, 5.0f},
        {"yoyo loops, in a loop that runs back", [](Tween& t) { t.SetLoops(-1, LoopType::Yoyo); }, 7.0f},
        {"incremental loops, in the second", [](Tween& t) { t.SetLoops(-1, LoopType::Incremental); }, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().KillAll();
        float v = 0.0f;
        Tween& t = TweenValue(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
        Run(12);
        // Confirms the common starting point, so a failure below can be put down to the change
        // itself.
        EXPECT_NEAR(v, 2.0f, 2e-3f);
        c.change(t);
        Run(1);
        EXPECT_NEAR(v, c.expected, 2e-3f);
    }
}

// ---------------------------------------------------------------- kill and complete

TEST_F(TweenBasics, KillLeavesTheValueAndRunsOnlyOnKill) {
    float v = 0.0f;
    TweenHandle h = TweenValue(v, 10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { log.push_back("complete"); })
                        .OnKill([&] { log.push_back("kill"); });
    Run(4);
    // A plain kill keeps the value reached at 0.4 s, which is 4, and skips OnComplete.
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    Run(10);
    EXPECT_NEAR(v, 4.0f, kTol);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenBasics, KillWithCompleteSetsTheEndAndRunsOnCompleteOnce) {
    struct Case {
        const char* name;
        LoopType type;
        int32_t loops;
        float delay;
        // Completing lands where the last loop would have ended: back at 0 for two yoyo loops, and
        // 3 * 10 = 30 for three incremental ones. Endless loops have no last one, so the current
        // loop's end is used. A tween still in its delay goes to its end too.
        float expected;
    };
    // 0 -> 10 over 1 s, stopped 0.4 s after creation.
    const Case cases[] = {
        {"one loop", LoopType::Restart, 1, 0.0f, 10.0f},
        {"still in its delay", LoopType::Restart, 1, 2.0f, 10.0f},
        {"yoyo twice ends at the start", LoopType::Yoyo, 2, 0.0f, 0.0f},
        {"incremental three times", LoopType::Incremental, 3, 0.0f, 30.0f},
        {"endless: the end of this loop", LoopType::Restart, -1, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        float v = 0.0f;
        TweenHandle h = TweenValue(v, 10.0f, 1.0f)
                            .SetLoops(c.loops, c.type)
                            .SetDelay(c.delay)
                            .OnComplete([&] { log.push_back("complete"); })
                            .OnKill([&] { log.push_back("kill"); });
        Run(4);
        // The value and both callbacks are settled within this call. The frames that follow must
        // neither write the value again nor repeat a callback.
        h.Kill(true);
        EXPECT_EQ(v, c.expected);
        Run(3);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    }
}

// The second Complete finds an ended tween and does nothing, so OnComplete runs once. No frame
// runs between the calls and the checks.
TEST_F(TweenBasics, CompleteIsKillWithComplete) {
    float v = 0.0f;
    int completed = 0;
    Tween& t = TweenValue(v, 10.0f, 1.0f).OnComplete([&] { ++completed; });
    Run(2);
    t.Complete();
    t.Complete();
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------- integers

TEST_F(TweenBasics, IntegerTweensTruncateTowardZeroAndEndExactly) {
    // Three frames of 0.12 s reach 0.36, which puts the exact value between two integers: 3.6
    // gives 3, and -3.6 gives -3 where rounding down would give -4. Nine frames reach 1.08 s, past
    // the end. In the last row the distance is 4000000002, more than int32_t holds, and the end
    // value has no exact float, so the end cannot come from float interpolation.
    struct Case {
        const char* name;
        int32_t from, to;
        Ease ease;
        int frames;  // of 0.12 s, over 1 s
        int32_t expected;
    };
    const Case cases[] = {
        {"3.6 truncates down", 0, 10, Ease::Linear, 3, 3},
        {"-3.6 truncates up", 0, -10, Ease::Linear, 3, -3},
        {"counting down, 64.36", 100, 1, Ease::Linear, 3, 64},
        {"end exactly", 3, 1000003, Ease::OutQuad, 9, 1000003},
        {"end exactly after overshoot", 0, 7, Ease::OutElastic, 9, 7},
        {"end exactly beyond float precision", -2000000001, 2000000001, Ease::InOutSine, 9, 2000000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t v = c.from;
        Tweens::To([&] { return v; }, [&](int32_t x) { v = x; }, c.to, 1.0f).SetEase(c.ease);
        Run(c.frames, 0.12);
        EXPECT_EQ(v, c.expected);
        // Three-frame cases are unfinished here, and v is about to leave scope.
        engine().KillAll();
    }
}

// Four yoyo loops finish at the start, 5. Three incremental loops each add 12 - 5 = 7, so the end
// is 5 + 21 = 26. The 1.3 s run covers the longer of the two, which takes 1.2 s.
TEST_F(TweenBasics, IntegerYoyoAndIncrementalLoopsEndExactly) {
    int32_t yoyo = 5, inc = 5;
    Tweens::To([&] { return yoyo; }, [&](int32_t x) { yoyo = x; }, 12, 0.3f).SetLoops(4, LoopType::Yoyo);
    Tweens::To([&] { return inc; }, [&](int32_t x) { inc = x; }, 12, 0.3f).SetLoops(3, LoopType::Incremental);
    Run(13);
    EXPECT_EQ(yoyo, 5);
    EXPECT_EQ(inc, 26);
}

// The end is added to the start value: 3 + 2 = 5, and 10 - 4 = 6 for the integer.
TEST_F(TweenBasics, RelativeEndIsAnOffsetFromTheStart) {
    float v = 3.0f;
    int32_t n = 10;
    TweenValue(v, 2.0f, 0.5f).SetRelative();
    Tweens::To([&] { return n; }, [&](int32_t x) { n = x; }, -4, 0.5f).SetRelative();
    Run(6);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(n, 6);
}

// ---------------------------------------------------------------- handles and re-entrancy

TEST_F(TweenBasics, HandleOfAnEndedTweenDoesNotReachTheTweenInItsSlot) {
    float a = 0.0f, b = 0.0f;
    // Lasts a single frame, so its slot is free again when the second tween is made.
    TweenHandle first = TweenValue(a, 1.0f, 0.1f);
    Run(2);
    ASSERT_FALSE(first.IsActive());
    const std::size_t pool = engine().poolSize();
    TweenHandle second = TweenValue(b, 10.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(engine().poolSize(), pool);  // the slot was reused
    // If the old handle still reached the slot, this would send b straight to 10, and the Pause
    // after it would stop the second tween. The checks on IsPlaying and on b would catch either.
    first.Kill(true);
    first.Pause();
    EXPECT_EQ(first.get(), nullptr);
    Run(5);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_NEAR(b, 5.0f, kTol);
}

// Uses no fixture because it needs to end one Runtime and start another by itself. A handle may
// outlive the runtime it came from, and must not mistake a tween in a later runtime for its own.
TEST(TweenHandleLifetime, HandleFromAnEndedRuntimeReachesNothing) {
    TweenHandle kept;
    {
        Runtime first;
        float v = 0.0f;
        kept = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    Runtime second;
    float w = 0.0f;
    Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 10.0f);  // the same slot in a new pool
    EXPECT_FALSE(kept.IsActive());
    // Reaching the new tween would set w to 1. Untouched, it has run 0.1 s of its 10 s, so w lies
    // strictly between 0 and 1.
    kept.Kill(true);
    second.RunFrames(1, 0.1);
    EXPECT_GT(w, 0.0f);
    EXPECT_LT(w, 1.0f);
}

TEST_F(TweenBasics, ACallbackMayKillItsOwnTweenAndCompleteAnother) {
    float c = 0.0f, d = 0.0f;
    int cUpdates = 0, dUpdates = 0, dCompletes = 0;
    // Declared before the tweens because the callback captures them by reference. They are
    // assigned by the time it runs, since callbacks wait for the first frame.
    TweenHandle hc, hd;
    hd = TweenValue(d, 1.0f, 5.0f).OnUpdate([&] { ++dUpdates; }).OnComplete([&] { ++dCompletes; });
    hc = TweenValue(c, 1.0f, 1.0f).OnUpdate([&] {
        ++cUpdates;
        // The tween is killed from inside its own update, so the engine must cope with a tween
        // that ends while its callback is still on the stack.
        hc.Kill();
        hd.Complete();
    });
    Run(3);
    EXPECT_EQ(cUpdates, 1);
    EXPECT_EQ(dUpdates, 1);  // the frame before c completed it
    EXPECT_EQ(dCompletes, 1);
    EXPECT_EQ(d, 1.0f);
    EXPECT_LT(c, 1.0f);
    EXPECT_EQ(engine().activeCount(), 0u);
}

// Adding 500 tweens from inside an update must not disturb the pass that is running, even if the
// engine's storage has to grow, and the new ones wait for the next frame.
TEST_F(TweenBasics, ManyTweensMadeMidPassStartNextFrame) {
    // Sized once and never resized, because each tween keeps a reference to its element.
    std::vector<float> values(500, 0.0f);
    float v = 0.0f;
    TweenValue(v, 1.0f, 1.0f).OnStart([&] {
        for (float& x : values) TweenValue(x, 2.0f, 0.2f);
    });
    Run(1);
    EXPECT_EQ(values.front(), 0.0f);
    EXPECT_EQ(values.back(), 0.0f);
    Run(3);
    for (float x : values) ASSERT_EQ(x, 2.0f);
    // The 500 short tweens are done after 0.2 s, and only the outer one, 0.4 s into its 1 s, still
    // runs.
    EXPECT_EQ(engine().activeCount(), 1u);
}

// The first tween ends on the second frame, and the one made in its callback gets no time from
// that frame. One frame later it has run 0.1 s of 0.2 s, giving 0.5.
TEST_F(TweenBasics, TweenMadeInACallbackStartsNextFrame) {
    float a = 0.0f, b = 0.0f;
    TweenValue(a, 1.0f, 0.2f).OnComplete([&] { TweenValue(b, 1.0f, 0.2f).SetEase(Ease::Linear); });
    Run(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    Run(1);
    EXPECT_NEAR(b, 0.5f, kTol);
}
