// The minutes-and-seconds clock: what it shows frame by frame counting down
// and up, the face it leaves alone, its game-time seconds, its restart on
// enable, and the completion it starts when a count-down runs out.

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/presentation/Timer.h"
#include "tests/support/GameplayFixture.h"
#include "tests/support/LogCapture.h"

namespace play_test {
namespace {

constexpr double kFrame = 0.125;  // exact in binary: eight frames make a second

// The cases fill this by position, with the direction first and the hours last: {true, 1, 2}
// counts down from 1:02, and {false, 0, 0, 1} counts up to one hour.
struct ClockSetup {
    bool countdown = false;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t hours = 0;
};

// A clock on a text in a scene of its own, with no level controller.
class Clock : public ::testing::Test {
protected:
    ~Clock() override { Time::timeScale(1); }

    // Puts the face in place before the timer is added, so a timer that leaves the face alone can
    // be told from one that writes it. The clock's settings are filled in before the first frame
    // runs.
    void Build(const ClockSetup& s, const std::string& face = "") {
        runtime.BuildScene("clock", [&] {
            GameObject* go = GameObject::Create("Clock");
            text = go->AddComponent<Text>();
            text->text = face;
            timer = go->AddComponent<Velkor::Timer>();
            timer->countdown = s.countdown;
            timer->minutes = s.minutes;
            timer->seconds = s.seconds;
            timer->hours = s.hours;
        });
    }
    // Each different face shown, in order, over `seconds` of frames.
    std::vector<std::string> Faces(double seconds, double dt = kFrame) {
        std::vector<std::string> faces;
        // Adding 0.5 rounds to the nearest whole frame, so a quotient that falls just under a
        // whole number does not lose its last frame.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            runtime.RunFrames(1, dt);
            // Only neighbouring repeats are merged. A face that returns later is listed again, as
            // 00:00 is after 59:59.
            if (faces.empty() || faces.back() != text->text) faces.push_back(text->text);
        }
        return faces;
    }

    Runtime runtime;
    Text* text = nullptr;
    Velkor::Timer* timer = nullptr;
};

// Both ends are included, and the minutes are carried: 62 becomes 01:02.
std::vector<std::string> CountingUp(int from, int to) {
    std::vector<std::string> faces;
    for (int s = from; s <= to; ++s) faces.push_back(Velkor::Timer::D2(s / 60) + ":" + Velkor::Timer::D2(s % 60));
    return faces;
}

struct FaceCase {
    const char* name;
    ClockSetup setup;
    double seconds;  // run for
    std::vector<std::string> faces;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class ClockFaces : public Clock, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(ClockFaces, ShowEachSecondAsMinutesAndSeconds) {
    const FaceCase& c = GetParam();
    Build(c.setup);
    EXPECT_EQ(Faces(c.seconds), c.faces);
}

// Counting down from a whole minute, the first face is already one second lower: 1:00 opens at
// 00:59, and 01:01 is followed by 00:59. The counts up run longer than their limits, so a clock
// that failed to stop would add extra faces.
INSTANTIATE_TEST_SUITE_P(
    Timer, ClockFaces,
    ::testing::Values(
        FaceCase{"DownFromOneMinute", {true, 1, 0}, 2.5, {"00:59", "00:58", "00:57"}},
        FaceCase{"DownSkipsTheWholeMinute", {true, 1, 2}, 3.5, {"01:02", "01:01", "00:59", "00:58"}},
        FaceCase{"UpStopsAtTheLimit", {false, 0, 10}, 15, CountingUp(0, 10)},
        FaceCase{"UpPastAMinute", {false, 1, 2}, 70, CountingUp(0, 62)},
        FaceCase{"HoursCountButAreNotShown", {false, 0, 0, 1}, 3601.5, [] {
                     // One hour gives 3600 faces from 00:00 to 59:59, then 00:00 once more as the
                     // minutes wrap. The run lasts 3601.5 s, long enough for 00:01 to appear if
                     // the clock went on past its limit.
                     std::vector<std::string> f = CountingUp(0, 3599);
                     f.push_back("00:00");
                     return f;
                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clock, AFaceOfSixtyOrMoreIsLeftAloneAndTheClockStands) {
    const ClockSetup setups[] = {{true, 1, 60}, {false, 60, 0}, {true, 75, 10}};
    for (const ClockSetup& s : setups) {
        SCOPED_TRACE(testing::Message() << s.minutes << ":" << s.seconds << (s.countdown ? " down" : " up"));
        Build(s, "--:--");  // each in a scene of its own
        // Read after the build and before the first frame, so the checks compare the clock with
        // its own starting state and not with the setup. The 40 frames give it 5 s in which to
        // move.
        const int32_t sec = timer->sec, min = timer->min;
        runtime.RunFrames(40, kFrame);
        EXPECT_EQ(text->text, "--:--");
        EXPECT_EQ(timer->sec, sec);
        EXPECT_EQ(timer->min, min);
        EXPECT_EQ(timer->timer, 0.0f);
    }
}

struct PaceCase {
    const char* name;
    double frame;  // real seconds, under the engine's cap of 1/3 s per frame
    float timeScale;
    double seconds;  // real seconds run
    std::string face;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class ClockPace : public Clock, public ::testing::WithParamInterface<PaceCase> {};

// Time beyond a whole second is thrown away, not carried over. With 0.3 s frames a second takes
// four frames, or 1.2 s, so the 18 frames in 5.4 s give 4 whole seconds; carrying the rest over
// would give 5.
TEST_P(ClockPace, CountsWholeGameTimeSecondsDroppingEachOvershoot) {
    const PaceCase& c = GetParam();
    Build({false, 0, 30});
    Time::timeScale(c.timeScale);
    runtime.RunSeconds(c.seconds, c.frame);
    EXPECT_EQ(text->text, c.face);
}

// The scaled cases work the same way: 4 s at half speed is 2 s of game time, and 20 s at 0.001 is
// only 0.02 s, too little for a first second.
INSTANTIATE_TEST_SUITE_P(Timer, ClockPace,
                         ::testing::Values(PaceCase{"OvershootDropped", 0.3, 1, 5.4, "00:04"},
                                           PaceCase{"HalfSpeed", kFrame, 0.5f, 4, "00:02"},
                                           PaceCase{"PausedStandsStill", kFrame, 0.001f, 20, "00:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clock, EnablingAgainStartsTheClockAfresh) {
    Build({true, 0, 30});
    runtime.RunSeconds(3, kFrame);
    ASSERT_EQ(text->text, "00:27");
    timer->gameObject->SetActive(false);
    timer->gameObject->SetActive(true);
    // One frame after the restart the face is back at the configured 00:30; a clock that merely
    // resumed would still show 00:27 or less.
    runtime.RunFrames(1, kFrame);
    EXPECT_EQ(text->text, "00:30");
}

TEST_F(Clock, RunningOutWithoutALevelControllerSaysSoOnce) {
    LogCapture log;
    const std::vector<std::string>& logged = log.warnings;
    Build({true, 0, 1});
    // The count ends after about 1 s and the clock then has 2 s more of frames, in which a
    // completion tried again each frame would log further warnings.
    runtime.RunSeconds(3, kFrame);
    log.Stop();
    EXPECT_EQ(text->text, "00:00");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Clock"), std::string::npos) << logged[0];
}

TEST(TimerD2, PadsToTwoDigitsWithTheSignInFront) {
    EXPECT_EQ(Velkor::Timer::D2(0), "00");
    EXPECT_EQ(Velkor::Timer::D2(7), "07");
    EXPECT_EQ(Velkor::Timer::D2(59), "59");
    // Two digits is a minimum, not a limit: 125 keeps all three, and -3 is padded after its sign.
    EXPECT_EQ(Velkor::Timer::D2(125), "125");
    EXPECT_EQ(Velkor::Timer::D2(-3), "-03");
}

// --- in the gameplay scene ---

class TimedLevel : public GameplayFixture {
protected:
    // The clock hangs under the timer panel, so switching the panel off and on also disables and
    // enables the clock, and hiding the panel at completion stops it.
    Velkor::Timer* AddClock(int32_t minutes, int32_t seconds) {
        GameObject* go = GameObject::Create("Clock", timerPanel->transform);
        go->AddComponent<Text>();
        auto* clock = go->AddComponent<Velkor::Timer>();
        clock->countdown = true;
        clock->minutes = minutes;
        clock->seconds = seconds;
        return clock;
    }
};

TEST_F(TimedLevel, ACountDownFromNothingCompletesTheLevelOnItsFirstFrameOnce) {
    kind.timerBalloons = true;
    Velkor::Timer* clock = nullptr;
    // Assigned before Load, which is when the clock gets created; the lambda captures the pointer
    // by reference so the test can use the clock afterwards.
    furnish = [&] { clock = AddClock(0, 0); };
    Load();
    timerPanel->SetActive(false);
    timerPanel->SetActive(true);  // as the objective's OK shows it

    runtime.RunFrames(1, kStep);
    EXPECT_EQ(clock->GetComponent<Text>()->text, "00:00");
    EXPECT_FALSE(timerPanel->activeSelf()) << "the completion hides the timer panel";
    EXPECT_TRUE(fireWorks->activeSelf());
    // The completion panel follows the fireworks after a delay, so the test waits 2.1 s. That wait
    // also gives a second completion time to show up in the clip count.
    RunReal(2.1);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_EQ(Plays(kLevelCompleteClip), 1) << "started once";
}

TEST_F(TimedLevel, ACountDownRunsOutIntoTheCompletion) {
    kind.timerBalloons = true;
    Velkor::Timer* clock = nullptr;
    furnish = [&] { clock = AddClock(0, 3); };
    Load();
    // At 2.9 s the third second is not yet complete, so the face is still 00:01 and nothing has
    // started; the next 0.2 s crosses 3 s and triggers both.
    RunReal(2.9, kStep);
    EXPECT_EQ(clock->GetComponent<Text>()->text, "00:01");
    EXPECT_FALSE(fireWorks->activeSelf());
    RunReal(0.2, kStep);
    EXPECT_EQ(clock->GetComponent<Text>()->text, "00:00");
    EXPECT_TRUE(fireWorks->activeSelf());
    EXPECT_FALSE(timerPanel->activeSelf());
}

}  // namespace
}  // namespace play_test
