/*
 * These tests pin down the easing curves through Easing::Evaluate: their end points, known values,
 * the relations within a family, and the curves that overshoot or run back and forth. A table
 * groups the eases so that one loop can check a relation for a whole family, and AllEases flattens
 * it for checks that hold for each ease. The last test compares Evaluate with the callable from
 * Easing::CurveOf, bit for bit. The tests keep no state between them, so their order doesn't
 * matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/tween/Easing.h"

namespace {

// One row of the table. The flag defaults to true, so a row turns it off only when the first half
// of its InOut isn't a scaled copy of its In.
struct Family {
    Ease in, out, inOut;
    bool inOutHalvesIn = true;  // Back, Elastic and Flash shape their InOut on their own
};

// Every ease, by family; Linear stands alone.
const std::vector<Family> kFamilies = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    {Ease::InFlash, Ease::OutFlash, Ease::InOutFlash, false},
};

// Linear and Flash have no row of their own and are put in by hand; the rest comes from the table,
// so a new family is picked up by itself.
std::vector<Ease> AllEases() {
    std::vector<Ease> all{Ease::Linear, Ease::Flash};
    for (const Family& f : kFamilies) all.insert(all.end(), {f.in, f.out, f.inOut});
    return all;
}

}  // namespace

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    const std::vector<Ease> all = AllEases();
    // 11 families of 3, plus Linear and Flash, make 35. Adding a family means raising this number
    // too.
    ASSERT_EQ(all.size(), 35u);
    for (Ease e : all) {
        SCOPED_TRACE(Easing::Name(e));
        // The ends are compared exactly, without a tolerance, so a finished tween can land on its
        // end value with no rounding left over.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Approaching the ends continuously, not only by the clamp.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 2e-3f);
        // The tolerance has to leave room for steep curves: InCirc is 1 - sqrt(1 - t * t), which
        // at this t is still about 0.0014 short of 1.
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f);
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is half of InQuad at 0.5, so 0.5 * 0.25 = 0.125. InBack dips below zero on
    // its way. The last two rows lie outside 0..1 and must be clamped to the nearer end.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InExpo, 0.5f, 0.03125f}, {Ease::InCirc, 0.5f, 0.13397460f}, {Ease::InBack, 0.5f, -0.08769750f},
        {Ease::Linear, -3.0f, 0.0f},    {Ease::OutBack, 7.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Out must equal 1 - In(1 - t): OutQuad at 0.5 is 1 - 0.25 = 0.75. InOut must map onto itself
// under the same turn, which also puts its middle at 0.5.
TEST(Easing, OutIsInTurnedHalfARoundAndInOutIsSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(Easing::Name(f.in));
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 2e-5f) << "t=" << t;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1.0f - Easing::Evaluate(f.inOut, 1.0f - t), 2e-5f) << "t=" << t;
            // The first half of InOut is In at double speed, halved.
            if (f.inOutHalvesIn && t < 0.5f) {
                EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 0.5f * Easing::Evaluate(f.in, 2.0f * t), 2e-5f)
                    << "t=" << t;
            }
        }
    }
}

TEST(Easing, PowerCurvesClimbSteadilyAndBackAndElasticOvershoot) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InQuad, Ease::OutQuint, Ease::InOutCubic,
                   Ease::InExpo, Ease::OutCirc}) {
        SCOPED_TRACE(Easing::Name(e));
        float last = 0.0f;
        // Each sample is held against the one before it. Equal neighbours pass, so a flat stretch
        // is fine but a step down is not.
        for (float t = 0.01f; t <= 1.0f; t += 0.01f) {
            const float v = Easing::Evaluate(e, t);
            EXPECT_GE(v, last) << "t=" << t;
            last = v;
        }
    }
    // Both start at the opposite end of the range, so the first sample replaces them whatever the
    // curve does.
    float lowest = 1.0f, highest = 0.0f;
    for (float t = 0.01f; t < 1.0f; t += 0.01f) {
        lowest = std::min(lowest, Easing::Evaluate(Ease::InBack, t));
        highest = std::max(highest, Easing::Evaluate(Ease::OutElastic, t));
    }
    EXPECT_LT(lowest, -0.09f);
    EXPECT_GT(highest, 1.3f);
}

TEST(Easing, FlashRunsBackAndForthAndEndsOnTheEnd) {
    // The length of one run in t. Taking it from flashRuns keeps the checks right if the number of
    // runs changes.
    const float run = 1.0f / static_cast<float>(Easing::flashRuns);
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        SCOPED_TRACE(Easing::Name(e));
        // Top of the first run, bottom of the second.
        EXPECT_NEAR(Easing::Evaluate(e, run), 1.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 2.0f * run), 0.0f, 1e-5f);
    }
    // Halfway up the first run, Flash is at 0.5 and InFlash at 0.5 * 0.5 = 0.25, so the easing
    // applies within a run.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f * run), 0.5f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InFlash, 0.5f * run), 0.25f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutFlash, 1.5f * run), 0.25f, 1e-5f);  // coming down, eased out
}

TEST(Easing, EachEasesOwnCurveGivesTheSameBitsAsEvaluate) {
    // Besides the inner points, the inputs cover both ends, values outside them and NaN, where two
    // code paths could most easily part.
    std::vector<float> ts{-1.0f, 0.0f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    for (int i = 1; i < 1000; ++i) ts.push_back(static_cast<float>(i) / 1000.0f);
    for (Ease e : AllEases()) {
        SCOPED_TRACE(Easing::Name(e));
        const Easing::Curve curve = Easing::CurveOf(e);
        for (float t : ts) {
            const float a = curve(t), b = Easing::Evaluate(e, t);
            // The bytes are compared because == would fail on two equal NaNs and would let 0 and
            // -0 pass as the same.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "t = " << t << ": " << a << " against " << b;
        }
    }
}
