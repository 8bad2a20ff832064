/*
 * These tests build sequences of tweens and callbacks, step them in frames of 0.1 s with Run, and
 * check values and callback order at chosen times. Line makes the linear tweens, so an expected
 * value is simply the share of the duration that has passed; Note makes callbacks that write to
 * the fixture's log. They cover placement on the timeline, loops, ownership of nested tweens,
 * early ends and clocks. Runs often go a frame past the end, so that rounding in the summed steps
 * can't leave a tween just short of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "tests/support/LogCapture.h"

namespace {
// Room for the rounding of 0.1 s steps. Values at rest on a start or an end are mostly checked
// exactly instead.
constexpr float kTol = 1e-4f;
}

// Adds the two helpers to TweenFixture, which brings a fresh runtime and log to each test.
class SequenceTest : public TweenFixture {
protected:
    // 0 -> 1 (or from wherever it is) in a straight line.
    Tween& Line(float& value, float end, float duration) { return TweenValue(value, end, duration).SetEase(Ease::Linear); }
    // The callback keeps the pointer, not a copy of the text, so `what` must outlive it; string
    // literals do.
    auto Note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
};

// Join starts with the tween appended last, not at the end of the timeline, and Insert takes a
// time of its own.
TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    int done = 0;
    Sequence& s = Tweens::CreateSequence();
    s.Append(Line(a, 1, 1))         // 0 .. 1
        .Append(Line(b, 1, 1))      // 1 .. 2
        .Join(Line(c, 1, 0.5f))     // 1 .. 1.5
        .Insert(0.5f, Line(d, 1, 1))  // 0.5 .. 1.5
        .AppendInterval(1)          // ends at 3
        .AppendCallback([&] { ++done; });
    struct Check {
        int frames;  // of 0.1 s, cumulative
        float a, b, c, d;
    };
    // At 1.2 s, b has run 0.2 of its 1 s and c 0.2 of its 0.5 s, hence 0.2 and 0.4; d began at 0.5
    // and is at 0.7.
    const Check checks[] = {
        {4, 0.4f, 0, 0, 0},     {7, 0.7f, 0, 0, 0.2f},  {12, 1, 0.2f, 0.4f, 0.7f},
        {16, 1, 0.6f, 1, 1},    {25, 1, 1, 1, 1},
    };
    int ran = 0;
    for (const Check& k : checks) {
        // The frames in the table count from the start, so only the difference is run.
        Run(k.frames - ran);
        ran = k.frames;
        SCOPED_TRACE("t = " + std::to_string(ran / 10.0));
        EXPECT_NEAR(a, k.a, kTol);
        EXPECT_NEAR(b, k.b, kTol);
        EXPECT_NEAR(c, k.c, kTol);
        EXPECT_NEAR(d, k.d, kTol);
        // The callback sits behind the closing interval at 3 s, so it must stay quiet even at 2.5
        // s, when all four tweens are done.
        EXPECT_EQ(done, 0);
    }
    EXPECT_TRUE(s.IsActive());
    Run(6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksAndNestedCallbacksRunInTimelineOrder) {
    float v = 0;
    Sequence& s = Tweens::CreateSequence();
    s.AppendCallback(Note("first"))
        .Append(Line(v, 1, 0.5f).OnStart(Note("tween start")).OnComplete(Note("tween complete")).OnKill(Note("tween kill")))
        .InsertCallback(0.25f, Note("middle"))
        .AppendCallback(Note("last"))
        .OnStart(Note("sequence start"))
        .OnComplete(Note("sequence complete"))
        .OnKill(Note("sequence kill"));
    Run(10);
    // At time 0 the callback appended first runs ahead of the tween's start. The tween completes
    // at 0.5 s, but its kill waits until the whole sequence has completed, and comes before the
    // sequence's own.
    EXPECT_EQ(log, (std::vector<std::string>{"sequence start", "first", "tween start", "middle", "tween complete", "last",
                                             "sequence complete", "tween kill", "sequence kill"}));
}

TEST_F(SequenceTest, ATweenAfterAnotherOnTheSameValueStartsWhereTheFirstEnded) {
    float x = 0;
    Sequence& s = Tweens::CreateSequence();
    // The second tween must read its start value when its turn comes. Had it read 0 when it was
    // appended, x would be 10 at 1.5 s, not 15.
    s.Append(Line(x, 10, 1)).Append(Line(x, 20, 1));
    Run(5);
    EXPECT_NEAR(x, 5, kTol);  // the second tween has not touched it yet
    Run(10);
    EXPECT_NEAR(x, 15, kTol);
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksEachTime) {
    float a = 0, b = 0;
    int starts = 0, ends = 0;
    Tweens::CreateSequence()
        .AppendCallback([&] { ++starts; })
        .Append(Line(a, 10, 1))
        .Append(Line(b, 10, 1))
        .AppendCallback([&] { ++ends; })
        .SetLoops(3);
    // One loop lasts 2 s, so the start callback has run twice and the end callback once.
    Run(25);  // 0.5 s into the second loop
    EXPECT_NEAR(a, 5, kTol);
    EXPECT_EQ(b, 0);  // rewound to its start value
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
    // 6.5 s in all, past the 6 s of three loops. The last loop leaves both values at their ends
    // and doesn't rewind them.
    Run(40);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(ends, 3);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float a = 0, b = 0;
    std::vector<std::string> marks;
    Tweens::CreateSequence()
        .Append(Line(a, 10, 1))
        .AppendCallback([&] { marks.push_back("middle"); })
        .Append(Line(b, 10, 1))
        .AppendCallback([&] { marks.push_back("end"); })
        .SetLoops(3, LoopType::Yoyo);
    // The first pass ends at 2 s; another 0.5 s backwards leads to 1.5, halfway through b, with a
    // still at its end.
    Run(25);  // back at 1.5 on the timeline
    EXPECT_EQ(a, 10);
    EXPECT_NEAR(b, 5, kTol);
    Run(10);  // back at 0.5
    EXPECT_NEAR(a, 5, kTol);
    EXPECT_EQ(b, 0);
    // The third pass runs forwards again, so an odd number of yoyo loops finishes on the end
    // values.
    Run(30);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    // Forwards, back (the turning point runs once), forwards.
    EXPECT_EQ(marks, (std::vector<std::string>{"middle", "end", "middle", "middle", "end"}));
}

TEST_F(SequenceTest, NestedTweensAreDrivenByTheSequenceAlone) {
    float v = 0;
    // This hides the fixture's log of the same name within the test.
    LogCapture log;
    const std::vector<std::string>& warnings = log.warnings;
    // Speed, clock and endless loops are all set here to show that none of them counts once the
    // tween is nested.
    Tween& inner = Line(v, 10, 1).SetSpeed(5).SetUpdate(true).SetLoops(-1);
    TweenHandle innerHandle = inner;
    Sequence& s = Tweens::CreateSequence();
    s.Append(inner);
    inner.Kill();  // ignored: the sequence owns it
    innerHandle.Pause();
    Time::timeScale(0.5f);
    Run(4);
    // 4 frames at half speed are 0.2 s, so 2 of 10. With its own speed of 5 the tween would be at
    // 10, and on real time at 4.
    EXPECT_NEAR(v, 2, kTol);  // game time at half speed, the tween's speed ignored
    s.Pause();
    Run(4);
    EXPECT_NEAR(v, 2, kTol);
    s.Play();
    // 20 frames give another 1 s of game time, enough for the 0.8 s that remain.
    Run(20);
    log.Stop();
    EXPECT_EQ(v, 10);  // endless loops play once
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(innerHandle.IsActive());
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(SequenceTest, RefusesTweensItCannotOwnAndChangesOnceRunning) {
    LogCapture log;
    const std::vector<std::string>& warnings = log.warnings;
    float a = 0, b = 0, c = 0, d = 0;
    Tween& running = Line(a, 1, 1);
    // One frame sets the tween going, which is what makes it unfit for a sequence below.
    Run(1);
    Sequence& s = Tweens::CreateSequence();
    Sequence& other = Tweens::CreateSequence();
    // Three refusals in one chain: itself, another sequence and a tween already under way. Append
    // still returns the sequence, so the chain goes on.
    s.Append(s).Append(other).Append(running);
    Tween& owned = Line(b, 1, 1);
    other.Append(owned);
    s.Append(owned).Append(Line(d, 1, 0.5f));
    Run(1);
    s.Append(Line(c, 1, 1));
    log.Stop();
    // Those three, the tween that `other` already owns, and the append to a sequence that has
    // started.
    EXPECT_EQ(warnings.size(), 5u);
    Run(11);
    EXPECT_EQ(a, 1);  // left alone, it ran by itself
    EXPECT_EQ(b, 1);  // played by the sequence that got it first
    EXPECT_EQ(c, 1);  // refused, so it ran by itself
    EXPECT_EQ(d, 1);
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestAndEndsEverything) {
    float a = 0, b = 0;
    Sequence& s = Tweens::CreateSequence();
    s.Append(Line(a, 10, 1))
        .AppendCallback(Note("between"))
        .Append(Line(b, 10, 1))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Run(5);
    // Kill(true) plays the rest at once, without another frame: the callback still ahead runs,
    // both values land on their ends, then complete and kill follow.
    s.Kill(true);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"between", "complete", "kill"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillWithoutCompleteLeavesEveryValue) {
    float a = 0, b = 0;
    Sequence& s = Tweens::CreateSequence();
    // The callback between them doesn't move the join: b still starts with a at 0, which is why
    // both are at 5 after 0.5 s.
    s.Append(Line(a, 10, 1)).AppendCallback(Note("between")).Join(Line(b, 10, 1)).OnComplete(Note("complete"));
    Run(5);
    s.Kill();
    // Long enough to have passed the callback and the end, had the sequence lived on.
    Run(20);
    EXPECT_NEAR(a, 5, kTol);
    EXPECT_NEAR(b, 5, kTol);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, ADestroyedTargetEndsTheWholeSequenceQuietly) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* badge = GameObject::Create("Badge");
    Sequence& s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMove(panel->transform, {0, 100, 0}, 1))
        .Join(Tweens::Scale(badge->transform, 2.0f, 2))
        .AppendCallback([&] { log.push_back("panel->SetActive(false)"); })
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    TweenHandle h = s;
    Run(3);
    Destroy(panel);
    Run(1);
    // Read after the frame that follows Destroy, so the test asks only that the badge stays still
    // from then on.
    const Vector3 badgeScale = badge->transform->localScale();
    Run(30);
    // Not even the kill callback runs, so callbacks that use the destroyed object aren't called.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(badge->transform->localScale(), badgeScale);
}

TEST_F(SequenceTest, DelayedAndZeroLengthPartsAndARealTimeClock) {
    float a = 0, b = 0;
    // Game time stands still, so only a sequence on real time can move at all.
    Time::timeScale(0.0f);
    Sequence& s = Tweens::CreateSequence();
    s.Append(Line(a, 10, 1).SetDelay(0.5f))  // occupies 0 .. 1.5
        .Append(Line(b, 7, 0))
        .SetDelay(0.2f)
        .SetUpdate(true);
    // 6 frames are 0.6 s, less the sequence's own delay of 0.2 s. The tween's delay of 0.5 s is a
    // part of the timeline and comes on top.
    Run(6);  // 0.4 on the timeline: a still waits
    EXPECT_EQ(a, 0);
    Run(5);  // 0.9
    // 0.9 on the timeline less 0.5 of delay is 0.4 of the tween's 1 s.
    EXPECT_NEAR(a, 4, kTol);
    EXPECT_EQ(b, 0);
    Run(10);
    EXPECT_EQ(a, 10);
    // A tween of no length jumps to its end when the timeline reaches it at 1.5.
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AnEmptySequenceOfCallbacksCompletesOnItsFirstUpdate) {
    Tweens::CreateSequence().AppendCallback(Note("a")).AppendCallback(Note("b")).OnComplete(Note("complete"));
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "complete"}));
}

TEST_F(SequenceTest, ACallbackThatCompletesItsSequenceRunsOnce) {
    float a = 0, b = 0;
    int asked = 0, finished = 0;
    Sequence& s = Tweens::CreateSequence();
    TweenHandle h = s;
    s.Append(Line(a, 10, 1))
        .AppendCallback([&] {
            ++asked;
            // Completing from inside a callback reenters the sequence while it is playing. The
            // callback under way must not run again, while what comes after it must run once.
            h.Complete();
        })
        .AppendCallback(Note("after"))
        .Append(Line(b, 10, 1))
        .OnComplete([&] { ++finished; });
    Run(11);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    // b reaches its end though only 1.1 s of a 2 s timeline have passed.
    EXPECT_EQ(b, 10);
    EXPECT_FALSE(h.IsActive());
}
