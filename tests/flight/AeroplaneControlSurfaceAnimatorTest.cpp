/*
 * Builds an aeroplane with one surface for each control-surface type and one with a type value
 * outside those listed, then holds the pilot's inputs still while the animator runs. Each surface
 * should ease from its starting local rotation to that rotation multiplied by its own deflection.
 * The first step checks the rate of easing and the later ones the resting place.
 */
#include <gtest/gtest.h>

#include "game/flight/AeroplaneControlSurfaceAnimator.h"
#include "tests/support/FlightModelFixture.h"

namespace {
using Type = ControlSurface::Type;
}

class AeroplaneControlSurfaceAnimatorTest : public FlightModelFixture {};

TEST_F(AeroplaneControlSurfaceAnimatorTest, EachSurfaceTurnsByItsTypeTowardsItsDeflection) {
    const float roll = 0.5f, pitch = 0.25f, yaw = -0.75f, amount = 20;
    struct Case {
        const char* name;
        Type type;
        Vector3 euler;  // the deflection
    };
    // With these inputs the aileron should settle at 10 degrees and the elevator at -5 about x,
    // the rudder at -15 about y. The ruddervators mix yaw and pitch: 20 * (-0.75 - 0.25) = -20 and
    // 20 * (-0.75 + 0.25) = -10, about both y and z.
    const Case cases[] = {
        {"aileron", Type::Aileron, {amount * roll, 0, 0}},
        {"elevator", Type::Elevator, {-amount * pitch, 0, 0}},
        {"rudder", Type::Rudder, {0, amount * yaw, 0}},
        {"ruddervator -", Type::RuddervatorNegative, {0, amount * (yaw - pitch), amount * (yaw - pitch)}},
        {"ruddervator +", Type::RuddervatorPositive, {0, amount * (yaw + pitch), amount * (yaw + pitch)}},
        {"unknown type", static_cast<Type>(7), {0, 0, 0}},
    };
    // A tilted start shows that the deflection is applied in the surface's own frame and does not
    // replace the starting rotation.
    const Quaternion original = Quat::Euler(0, 15, 5);
    std::vector<GameObject*> surfaces;
    AeroplaneControlSurfaceAnimator* animator = nullptr;
    BuildPlane({0, 100, 0}, Quat::identity, {0, 0, 0}, [&] {
        GameHandler* gh = AddGameHandler();
        gh->AxisRudderY = true;
        gh->AxisRudderZ = true;
        animator = plane->AddComponent<AeroplaneControlSurfaceAnimator>();
        for (const Case& c : cases) {
            GameObject* s = GameObject::Create(c.name, plane->transform);
            s->transform->localRotation(original);
            surfaces.push_back(s);
            animator->m_ControlSurfaces.push_back({s->transform, amount, c.type, Quat::identity});
        }
    });
    pilot->roll = roll;
    pilot->pitch = pitch;
    pilot->yaw = yaw;
    pilot->throttle = -1;

    Steps(1);  // m_Smoothing 5 at 0.02 s: a tenth of the way
    const Quaternion firstTarget = original * Quat::Euler(cases[0].euler);
    // The aileron has 10 degrees to go, so the first step should cover about 1 degree.
    EXPECT_NEAR(Quat::Angle(surfaces[0]->transform->localRotation(), original), Quat::Angle(original, firstTarget) * 0.1f,
                0.05f);

    // If each step leaves nine tenths of the gap, 300 steps leave about 2e-14 of it, far inside
    // the 0.01 degree limit below.
    Steps(300);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(animator->m_ControlSurfaces[i].originalLocalRotation, original);
        EXPECT_LT(Quat::Angle(surfaces[i]->transform->localRotation(), original * Quat::Euler(cases[i].euler)), 0.01f);
    }
    EXPECT_EQ(surfaces.back()->transform->localRotation(), original) << "an unknown type is left untouched";
}
