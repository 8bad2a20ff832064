// Directions and angles at the small end of their range, where the flight
// model and the animators work.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"

namespace {
// The tolerance applies to each component on its own, so it bounds the error per axis and not the
// length of the difference.
void ExpectSameDirection(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(MathTest, NormalizedGivesAUnitVectorForEveryNonZeroVectorHoweverShort) {
    // Squaring this value in float gives zero, so a length taken from the plain sum of squares
    // would be zero although the vector is not.
    const float tiniest = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* name;
        Vector3 v;
        Vector3 unit;
    };
    // The expected units come from 3-4-5 triangles or a single axis, so they are known without
    // calling the code under test. The inputs go down in stages: 3e-20 squared is 9e-40, still
    // representable but with few bits left, while 4e-30 squared is 1.6e-59, which float rounds to
    // zero.
    const Case cases[] = {
        {"ordinary", {3, 0, -4}, {0.6f, 0, -0.8f}},
        {"the flat nose of Euler(-90, 0, 0)", {0, 0, 5.96046448e-08f}, {0, 0, 1}},
        {"a micrometre", {1e-6f, -1e-6f, 0}, {0.70710678f, -0.70710678f, 0}},
        {"squared length below the smallest normal float", {3e-20f, 0, 4e-20f}, {0.6f, 0, 0.8f}},
        {"squared length that rounds to zero", {0, -3e-30f, 4e-30f}, {0, -0.6f, 0.8f}},
        {"the smallest float there is", {0, tiniest, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 n = Vec3::Normalized(c.v);
        ExpectSameDirection(n, c.unit, 1e-6f);
        EXPECT_NEAR(Vec3::Magnitude(n), 1.0f, 1e-6f);
    }
    EXPECT_EQ(Vec3::Normalized(Vec3::zero), Vec3::zero) << "the zero vector has no direction and divides nothing";
}

TEST(MathTest, LookRotationLooksAlongAShortForwardAsAlongALongOne) {
    const Vector3 directions[] = {{1, 0, 0}, {0.6f, 0, -0.8f}, {0, 0.6f, 0.8f}};
    for (const Vector3& d : directions) {
        // The unit-length direction supplies the reference, so the loop below varies nothing but
        // the length of forward.
        const Quaternion expected = Quat::LookRotation(d, Vec3::up);
        for (float length : {1e-4f, 5e-6f, 1e-9f, 1e-30f}) {
            SCOPED_TRACE(testing::Message() << "(" << d.x << ", " << d.y << ", " << d.z << ") × " << length);
            const Quaternion q = Quat::LookRotation(d * length, Vec3::up);
            // Rotated axes are compared rather than quaternion components, because q and -q would
            // differ there while turning vectors alike. Forward alone would leave a roll about it
            // unnoticed, so up is checked too.
            ExpectSameDirection(q * Vec3::forward, expected * Vec3::forward, 1e-6f);
            ExpectSameDirection(q * Vec3::up, expected * Vec3::up, 1e-6f);
        }
    }
    EXPECT_EQ(Quat::LookRotation(Vec3::zero, Vec3::up), Quat::identity);
}

TEST(MathTest, AngleBetweenRotationsResolvesSmallTurns) {
    struct Case {
        Quaternion from;
        Vector3 axis;
        float degrees;
        float tolerance;  // degrees
    };
    const Quaternion tilted = Quat::Euler(10, 20, 30);
    const Case cases[] = {
        {Quat::identity, {0, 1, 0}, 1e-3f, 1e-7f},   {Quat::identity, {1, 2, 3}, 0.01f, 1e-6f},
        {Quat::identity, {0, 0, 1}, 0.1f, 1e-5f},    {Quat::identity, {1, 0, 0}, 90, 1e-4f},
        {Quat::identity, {0, 1, 0}, 179.99f, 1e-3f}, {tilted, {0, 1, 0}, 1e-3f, 1e-4f},
        {tilted, {1, -1, 0}, 0.05f, 1e-4f},          {tilted, {0, 0, 1}, 45, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        // Multiplying on the right adds the turn in the frame of c.from, so the angle between the
        // two is c.degrees whatever c.from is. The axis {1, 2, 3} is not of unit length, and its
        // length must not scale the turn.
        const Quaternion to = c.from * Quat::AngleAxis(c.degrees, c.axis);
        EXPECT_NEAR(Quat::Angle(c.from, to), c.degrees, c.tolerance);
        EXPECT_NEAR(Quat::Angle(to, c.from), c.degrees, c.tolerance);
        EXPECT_NEAR(Quat::Angle(c.from, -to), c.degrees, c.tolerance) << "q and -q are the same rotation";
    }
    EXPECT_EQ(Quat::Angle(tilted, tilted), 0.0f);
    EXPECT_EQ(Quat::Angle(tilted, -tilted), 0.0f);
}

TEST(MathTest, RotateTowardsStepsByAtMostItsLimitAndLandsExactlyOnTheTarget) {
    const Quaternion from = Quat::Euler(0, 15, 5);
    const Quaternion to = from * Quat::Euler(-10, 0, 0);
    Quaternion q = from;
    int steps = 0;
    // The loop ends on exact equality, so a result that merely comes close to the target would
    // keep it going. The limit of 10 steps then ends it and the count below fails instead of the
    // test hanging.
    for (; q != to && steps < 10; ++steps) {
        const Quaternion next = Quat::RotateTowards(q, to, 3);
        EXPECT_LE(Quat::Angle(q, next), 3.0f + 1e-4f);
        q = next;
    }
    EXPECT_EQ(steps, 4) << "3 + 3 + 3 + the last 1 degree";
    // No angle is left and no turn is allowed, so a fraction computed as limit over angle would be
    // 0 / 0 here.
    EXPECT_EQ(Quat::RotateTowards(to, to, 0), to);
}
