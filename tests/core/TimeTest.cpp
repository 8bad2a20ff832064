// Frame and fixed-step timing under the manual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

// Records what Time says inside each per-frame hook.
class TimeProbe : public Behaviour {
public:
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> updateDeltas;
    // One entry per fixed step, telling whether Time considered itself inside the fixed step at
    // that moment.
    std::vector<bool> inFixedDuringFixedUpdate;
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(Time::deltaTime());
        inFixedDuringFixedUpdate.push_back(Time::inFixedTimeStep());
    }
    void Update() override { updateDeltas.push_back(Time::deltaTime()); }
};

// The returned probe belongs to the scene built here, so it must not be used after rt is gone.
TimeProbe* MakeProbe(Runtime& rt) {
    TimeProbe* probe = nullptr;
    rt.BuildScene("time", [&] { probe = GameObject::Create("Probe")->AddComponent<TimeProbe>(); });
    return probe;
}

struct StepsCase {
    float timeScale;
    int stepsPerSecond;
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class FixedStepsPerSecond : public ::testing::TestWithParam<StepsCase> {};

TEST_P(FixedStepsPerSecond, FollowTheTimeScaleWhileTheStepKeepsItsLength) {
    Runtime rt;
    TimeProbe* probe = MakeProbe(rt);
    // Set after the runtime is created, because a new Runtime puts Time back to its defaults.
    Time::timeScale(GetParam().timeScale);
    const int seconds = 4;
    rt.RunFrames(60 * seconds, 1.0 / 60.0);
    // Worked for scale 0.5: 240 frames of 1/60 s are 4 real seconds and 2 game seconds, which hold
    // 100 steps of 0.02 s, or 25 per real second.
    EXPECT_EQ(probe->fixedSteps, GetParam().stepsPerSecond * seconds);
    // The scale changes how many steps run and not how long each one is, so the length is compared
    // exactly.
    for (float dt : probe->fixedDeltas) ASSERT_EQ(dt, 0.02f);
}

// The scale is multiplied by 10 for the name, 1.5 giving Scale15, because a dot is not allowed in
// a test name.
INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepsPerSecond,
                         ::testing::Values(StepsCase{0.5f, 25}, StepsCase{1.0f, 50}, StepsCase{1.5f, 75}),
                         [](const auto& info) { return "Scale" + std::to_string(int(info.param.timeScale * 10)); });

TEST(FrameTime, DeltaTimeIsScaledInUpdateAndTheFixedStepInsideFixedUpdate) {
    Runtime rt;
    TimeProbe* probe = MakeProbe(rt);
    Time::timeScale(0.5f);
    rt.RunFrames(1, 0.1);  // 0.05 s of game time: two steps
    ASSERT_EQ(probe->updateDeltas.size(), 1u);
    EXPECT_FLOAT_EQ(probe->updateDeltas[0], 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // 0.05 s holds two and a half steps, so two run and the remaining 0.01 s is not simulated in
    // this frame.
    EXPECT_EQ(probe->fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
    EXPECT_EQ(probe->inFixedDuringFixedUpdate, (std::vector<bool>{true, true}));
    // The flag must be cleared once the steps are over, or later readers of deltaTime would get
    // the fixed step.
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_NEAR(Time::timeAsDouble(), 0.05, 1e-9);
    EXPECT_NEAR(Time::realtimeAsDouble(), 0.1, 1e-9);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST(FrameTime, MaximumDeltaTimeCapsALongFrame) {
    Runtime rt;
    TimeProbe* probe = MakeProbe(rt);
    rt.RunFrames(1, 2.0);
    ASSERT_EQ(probe->updateDeltas.size(), 1u);
    EXPECT_FLOAT_EQ(probe->updateDeltas[0], Time::maximumDeltaTime());
    EXPECT_NEAR(Time::timeAsDouble(), Time::maximumDeltaTime(), 1e-6);
    // 16 steps make 0.32 s; a 17th would need 0.34 s, more than the capped frame provides.
    EXPECT_EQ(probe->fixedSteps, 16);  // 0.333 s of 0.02 s steps, not 100
    // The cap applies to game time alone: the unscaled delta and the real-time clock still see the
    // full 2 s.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-6);
}

TEST(FrameTime, AZeroTimeScaleStopsGameTimeButNotFrames) {
    Runtime rt;
    TimeProbe* probe = MakeProbe(rt);
    Time::timeScale(0.0f);
    rt.RunFrames(30);
    EXPECT_EQ(probe->fixedSteps, 0);
    ASSERT_EQ(probe->updateDeltas.size(), 30u);
    EXPECT_EQ(probe->updateDeltas.back(), 0.0f);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    // 30 frames at the default length of 1/60 s make 0.5 s, which unscaled time counts although
    // game time stands still.
    EXPECT_NEAR(Time::unscaledTime(), 0.5, 1e-6);
}

struct ScaleCase {
    float requested;
    float kept;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "requested " << c.requested; }

class TimeScaleSetter : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleSetter, NeverKeepsANegativeScale) {
    Runtime rt;
    Time::timeScale(GetParam().requested);
    EXPECT_EQ(Time::timeScale(), GetParam().kept);
}

// NaN compares false with everything, so a plain test for "less than zero" would let it through;
// it must end up as 0 like the negative values. The 0.001 case shows that small positive scales
// are not rounded away.
INSTANTIATE_TEST_SUITE_P(Values, TimeScaleSetter,
                         ::testing::Values(ScaleCase{-1.0f, 0.0f}, ScaleCase{-0.0001f, 0.0f},
                                           ScaleCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           ScaleCase{0.001f, 0.001f}, ScaleCase{2.0f, 2.0f}));

TEST(FrameTime, FixedDeltaTimeIgnoresNonPositiveValuesAndChangesTheStepCount) {
    Runtime rt;
    TimeProbe* probe = MakeProbe(rt);
    Time::fixedDeltaTime(0.0f);
    Time::fixedDeltaTime(-1.0f);
    // Both refused values leave the default in place instead of being clamped to some small step.
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::fixedDeltaTime(0.01f);
    rt.RunFrames(60);
    // 60 default frames are one second, which holds 100 steps of 0.01 s.
    EXPECT_EQ(probe->fixedSteps, 100);
    EXPECT_EQ(probe->fixedDeltas.back(), 0.01f);
}

TEST(FrameTime, ANewRuntimeStartsFromZero) {
    {
        // Time is reached through static functions, so its state could leak from one runtime to
        // the next. The inner scope ends the first runtime before the second begins.
        Runtime rt;
        Time::timeScale(3.0f);
        rt.RunFrames(10);
    }
    Runtime rt;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
}

}  // namespace
