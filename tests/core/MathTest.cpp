// Directions and angles at the small end of their range, where the flight
// model and the animators work.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"

namespace {
void ExpectSameDirection(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(MathTest, NormalizedGivesAUnitVectorForEveryNonZeroVectorHoweverShort) {
    const float tiniest = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* name;
        Vector3 v;
        Vector3 unit;
    };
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
        const Quaternion expected = Quat::LookRotation(d, Vec3::up);
        for (float length : {1e-4f, 5e-6f, 1e-9f, 1e-30f}) {
            SCOPED_TRACE(testing::Message() << "(" << d.x << ", " << d.y << ", " << d.z << ") × " << length);
            const Quaternion q = Quat::LookRotation(d * length, Vec3::up);
            ExpectSameDirection(q * Vec3::forward, expected * Vec3::forward, 1e-6f);
            ExpectSameDirection(q * Vec3::up, expected * Vec3::up, 1e-6f);
        }
    }
    EXPECT_EQ(Quat::LookRotation(Vec3::zero, Vec3::up), Quat::identity);
}
