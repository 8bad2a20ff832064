/*
 * Flies a bare aeroplane through the controller and checks lift, thrust, drag, attitude angles,
 * automatic levelling, throttle and altitude after a known number of steps. The pilot object
 * supplies the inputs, the controller turns them into forces and readings, and the body holds the
 * resulting motion. Tests that loop over cases unload the scenes and build a new aeroplane for
 * each, so the pilot's inputs are set again after every build. A step is 0.02 s, so 50 of them
 * make one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/FlightModelFixture.h"

namespace {
// Takes the angle in the controller's own sense: radians, positive with the right wing down. A
// positive z rotation lifts the right wing, hence the minus sign.
Quaternion Bank(float radians) { return Quat::Euler(0, 0, -radians * Mathf::Rad2Deg); }  // right wing down
// Positive radians lower the nose, the same sign that PitchAngle reports.
Quaternion NoseDown(float radians) { return Quat::Euler(radians * Mathf::Rad2Deg, 0, 0); }
// Nose exactly along world up or down: a third of a turn about a diagonal,
// whose components are all exact halves, so no rounding tilts the nose.
Quaternion NoseVertical(bool up) {
    return up ? Quaternion(0.5f, -0.5f, -0.5f, -0.5f) : Quaternion(0.5f, 0.5f, 0.5f, -0.5f);
}
}  // namespace

class AeroplaneControllerTest : public FlightModelFixture {};

// Full controls are held for a second at rest, then the throttle opens with the same controls. The
// exact zeros in the first half mean that the controls must add no torque at all without forward
// speed, and that gravity does not move this body.
TEST_F(AeroplaneControllerTest, AtRestTheControlsDoNotTurnTheAeroplaneUntilItMovesForwards) {
    const Quaternion attitude = Quat::Euler(10, 20, -30);
    BuildPlane({0, 100, 0}, attitude);
    pilot->roll = 1;
    pilot->pitch = -1;
    pilot->yaw = 1;
    pilot->throttle = -1;
    Steps(50);
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 0)) << "no lift and no thrust at rest";
    EXPECT_EQ(body->angularVelocity(), Vector3(0, 0, 0));
    EXPECT_LT(Quat::Angle(body->rotation(), attitude), 1e-3f);

    pilot->throttle = 1;
    Steps(50);
    EXPECT_GT(controller->ForwardSpeed(), 0.0f);
    EXPECT_GT(Vec3::Magnitude(body->angularVelocity()), 0.0f) << "the same controls act once it flies forwards";
}

TEST_F(AeroplaneControllerTest, FlyingBackwardsGivesNoLiftNorControlTorqueButThrustStillActs) {
    const Quaternion heading = Quat::Euler(0, 30, 0);
    const Vector3 nose = heading * Vec3::forward;
    // Speed along the nose at the end of each run, indexed by whether thrust was on, so that the
    // two runs can be compared after the loop.
    float alongNose[2] = {};
    for (int thrust = 0; thrust < 2; ++thrust) {
        SCOPED_TRACE(thrust ? "thrust" : "no thrust");
        runtime.UnloadAllScenes();
        BuildPlane({0, 100, 0}, heading, -20.0f * nose);
        pilot->roll = 1;
        pilot->pitch = 1;
        pilot->yaw = -1;
        pilot->throttle = thrust ? 1.0f : -1.0f;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            // The body moves at -20 along its nose, yet ForwardSpeed must read exactly zero, not a
            // negative number. It is checked after every step because the lift and torque
            // expectations below hold only while the aeroplane is still going backwards.
            ASSERT_EQ(controller->ForwardSpeed(), 0.0f);
        }
        EXPECT_EQ(body->angularVelocity(), Vector3(0, 0, 0));
        EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f) << "lift would push across the velocity";
        alongNose[thrust] = Vec3::Dot(body->velocity(), nose);
    }
    // Drag may take a little off the 20 m/s in the run without thrust, but less than 1. The other
    // run must lose at least 0.05 more, which only the engine can account for.
    EXPECT_LT(alongNose[0], -19.0f);
    EXPECT_GT(alongNose[1], alongNose[0] + 0.05f) << "the thrust brakes the backward motion";
}

TEST_F(AeroplaneControllerTest, LiftFadesToExactlyNothingAtTheZeroLiftSpeed) {
    struct Case {
        float speed;
        float climb;  // m/s after one step: speed² × m_Lift × zero-lift factor × dt / mass
    };
    // Speeds below, at and beyond the zero-lift speed of 300. At 450 a factor that went on falling
    // below zero would give a negative climb, so the expected zero shows that it is clamped.
    for (Case c : {Case{150, 0.45f}, Case{300, 0}, Case{450, 0}}) {
        SCOPED_TRACE(c.speed);
        runtime.UnloadAllScenes();
        BuildPlane({0, 100, 0}, Quat::identity, {0, 0, c.speed});
        pilot->throttle = -1;
        Steps(1);
        // The zero cases need an exact comparison, since lift must vanish and not merely become
        // small. At 150 the margin is 1% of 0.45, or 0.0045.
        if (c.climb == 0)
            EXPECT_EQ(body->velocity().y, 0.0f);
        else
            EXPECT_NEAR(body->velocity().y, c.climb, c.climb * 0.01f);
    }
}

// The roll and pitch angles are measured against the nose's direction flattened onto the
// horizontal plane. When that flat part is exactly zero there is nothing to measure against and
// the last angles stay; however short it is otherwise, they must be measured afresh.
TEST_F(AeroplaneControllerTest, NearTheVerticalTheAnglesAreKeptOnlyWhileNoFlatForwardIsLeft) {
    struct Case {
        const char* name;
        Quaternion nose;
        bool kept;
        float roll, pitch;  // when measured
        float tolerance;
    };
    const float quarter = Mathf::PI / 2;
    // Five millionths of a radian short of straight up, which leaves a flat forward about 5e-6
    // long. Euler takes degrees, hence the conversion.
    const float shortOfUp = -90 + 5e-6f * Mathf::Rad2Deg;
    const Case cases[] = {
        {"exactly up", NoseVertical(true), true, 0, 0, 0},
        {"exactly down", NoseVertical(false), true, 0, 0, 0},
        // Rounding leaves these noses 6e-8 short of the vertical, on the +z side.
        {"rounded up", Quat::Euler(-90, 0, 0), false, 0, -quarter, 1e-5f},
        {"rounded down", Quat::Euler(90, 0, 0), false, 0, quarter, 1e-5f},
        // The body's rounding moves this nose by about 1e-7 either way.
        {"5e-6 short of up, banked", Quat::Euler(shortOfUp, 0, 20), false, -20 * Mathf::Deg2Rad, -quarter + 5e-6f,
         0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.UnloadAllScenes();
        // Starts banked and nose down so that both angles have non-zero values to keep. The two
        // ASSERT_NE checks below guard this, as a kept zero could not be told from a reset one.
        BuildPlane({0, 100, 0}, Bank(0.4f) * NoseDown(0.2f));
        pilot->throttle = -1;
        Steps(1);
        const float roll = controller->RollAngle();
        const float pitch = controller->PitchAngle();
        ASSERT_NE(roll, 0.0f);
        ASSERT_NE(pitch, 0.0f);

        // The hook puts the nose back on every step, so any turning by the physics in between
        // cannot build up and carry it away from the case's attitude.
        pilot->beforeMove = [&] { body->rotation(c.nose); };
        Steps(3);
        const Vector3 nose = body->rotation() * Vec3::forward;
        const float flat = Vec3::Magnitude({nose.x, 0, nose.z});
        // A kept angle must be the very same float as before, so these comparisons have no
        // tolerance.
        if (c.kept) {
            ASSERT_EQ(flat, 0.0f);
            EXPECT_EQ(controller->RollAngle(), roll);
            EXPECT_EQ(controller->PitchAngle(), pitch);
        } else {
            ASSERT_GT(flat, 0.0f);
            ASSERT_LT(flat, 1e-5f) << "within the reach of the old cut-off";
            EXPECT_NEAR(controller->RollAngle(), c.roll, c.tolerance);
            EXPECT_NEAR(controller->PitchAngle(), c.pitch, c.tolerance);
        }
    }
}

TEST_F(AeroplaneControllerTest, ACreepingAeroplaneLinesUpWithItsVelocityAsAFastOneDoes) {
    const Quaternion heading = Quat::Euler(0, 90, 0);
    const Vector3 nose = heading * Vec3::forward;
    const Vector3 side = heading * Vec3::right;
    // Reads the factor through the type registry, by its field name, as the tests have no direct
    // accessor for it here. Renaming the registered field breaks this lookup at run time, not when
    // compiling.
    auto aeroFactor = [&] {
        return TypeRegistry::Of(*controller)->FindField("m_AeroFactor")->write(controller).get<float>();
    };
    struct Case {
        const char* name;
        Vector3 direction;  // of the velocity
        float aeroFactor;   // cos² of its angle to the nose
    };
    // The second direction is a unit vector with cosine 0.5 to the nose, so its factor is 0.5 *
    // 0.5 = 0.25.
    const Case cases[] = {
        {"along the nose", nose, 1},
        {"60 degrees off the nose", 0.5f * nose + 0.8660254f * side, 0.25f},
    };
    for (const Case& c : cases) {
        // The square of 1e-25 is 1e-50, below the smallest float, so a direction found through a
        // float squared length would be lost at that speed. The factor depends on direction alone
        // and must be the same at all three.
        for (float speed : {5e-6f, 1e-9f, 1e-25f}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << speed << " m/s");
            runtime.UnloadAllScenes();
            BuildPlane({0, 100, 0}, heading, c.direction * speed);
            pilot->throttle = -1;
            Steps(1);
            EXPECT_NEAR(aeroFactor(), c.aeroFactor, 1e-5f);

            // At rest there is no velocity to line up with: the factor keeps its last value.
            body->velocity(Vec3::zero);
            Steps(1);
            EXPECT_NEAR(aeroFactor(), c.aeroFactor, 1e-5f);
        }
    }

    // 20 s at 5 µm/s along the nose: nothing may pull the nose off its heading of 90°.
    runtime.UnloadAllScenes();
    BuildPlane({0, 100, 0}, heading, nose * 5e-6f);
    pilot->throttle = -1;
    Steps(1000);
    const Vector3 noseAfter = body->rotation() * Vec3::forward;
    // The heading is taken from x and z with Atan2, so a nose along +x reads 90 degrees.
    EXPECT_NEAR(Mathf::Atan2(noseAfter.x, noseAfter.z) * Mathf::Rad2Deg, 90.0f, 1e-3f);
    EXPECT_NEAR(noseAfter.y, 0.0f, 1e-5f);
}

TEST_F(AeroplaneControllerTest, AutoLevelUsesTheAttitudeOnlyForControlsLeftAtZero) {
    struct Case {
        const char* name;
        Quaternion attitude;
        float rollIn, pitchIn;
        float rollAngle, pitchAngle;
        float rollOut, pitchOut;
    };
    const float s = std::sin(0.5f);
    // The outputs oppose the angles at a fifth of their size: a bank of 0.5 gives roll -0.1, and
    // 0.3 nose down gives pitch -0.06. A bank also asks for nose-up pitch of 0.5 * sin²(0.5),
    // about 0.115, with the same sign on either side. In the last case the pilot's own inputs win
    // despite the bank, and are clamped from 1.7 and -3 to 1 and -1.
    const Case cases[] = {
        {"bank right", Bank(0.5f), 0, 0, 0.5f, 0, -0.1f, -0.5f * s * s},
        {"bank left", Bank(-0.5f), 0, 0, -0.5f, 0, 0.1f, -0.5f * s * s},
        {"nose down", NoseDown(0.3f), 0, 0, 0, 0.3f, 0, -0.06f},
        {"pilot inputs", Bank(0.5f), 1.7f, -3, 0.5f, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.UnloadAllScenes();
        BuildPlane({0, 100, 0}, c.attitude);
        pilot->roll = c.rollIn;
        pilot->pitch = c.pitchIn;
        pilot->throttle = -1;
        Steps(1);
        EXPECT_NEAR(controller->RollAngle(), c.rollAngle, 1e-6f);
        EXPECT_NEAR(controller->PitchAngle(), c.pitchAngle, 1e-6f);
        EXPECT_NEAR(controller->RollInput(), c.rollOut, 1e-6f);
        EXPECT_NEAR(controller->PitchInput(), c.pitchOut, 1e-6f);
    }
}

TEST_F(AeroplaneControllerTest, ImmobilisedTheThrottleWindsDownWhateverThePilotDoes) {
    BuildPlane();
    pilot->throttle = 1;
    Steps(100);
    // Two seconds of full input at 0.3 per second.
    EXPECT_NEAR(controller->Throttle(), 0.6f, 1e-4f);

    // The pilot still asks for full throttle from here on, but the input is forced to -0.5. Two
    // seconds then take off 2 * 0.5 * 0.3 = 0.3, which leaves 0.3 and an engine power of 12 out of
    // 40.
    controller->Immobilize();
    Steps(100);
    EXPECT_EQ(controller->ThrottleInput(), -0.5f);
    EXPECT_NEAR(controller->Throttle(), 0.3f, 1e-4f) << "0.5 × m_ThrottleChangeSpeed per second";
    EXPECT_NEAR(controller->EnginePower(), 0.3f * 40, 1e-3f);
    // Three more seconds would take off 0.45, more than the 0.3 that remains, so the throttle must
    // stop at exactly zero.
    Steps(150);
    EXPECT_EQ(controller->Throttle(), 0.0f);
    EXPECT_EQ(controller->EnginePower(), 0.0f);

    // Reset gives the pilot's input its effect again; 0.2 s at 0.3 per second makes 0.06.
    controller->Reset();
    Steps(10);
    EXPECT_EQ(controller->ThrottleInput(), 1.0f);
    EXPECT_NEAR(controller->Throttle(), 0.06f, 1e-5f);
}

TEST_F(AeroplaneControllerTest, AirBrakesMultiplyTheWholeLinearDrag) {
    for (bool brakes : {false, true}) {
        SCOPED_TRACE(brakes ? "brakes" : "no brakes");
        runtime.UnloadAllScenes();
        // The drags are set while the aeroplane is being built, because the controller works from
        // the body's original values and must find these.
        BuildPlane({0, 100, 0}, Quat::identity, {0, 0, 100}, [&] {
            body->drag = 0.1f;
            body->angularDrag = 0.05f;
        });
        pilot->airBrakes = brakes;
        pilot->throttle = -1;
        Steps(1);
        // Drag added by speed, 0.1 at 100 m/s. The total is 0.2 without brakes and 0.6 with them;
        // multiplying only the original part would give 0.4. Angular drag scales with forward
        // speed and ignores the brakes.
        const float extra = 100 * 0.001f;
        EXPECT_FLOAT_EQ(body->drag, brakes ? (0.1f + extra) * 3 : 0.1f + extra);
        EXPECT_FLOAT_EQ(body->angularDrag, 0.05f * 100);
        EXPECT_EQ(controller->AirBrakes(), brakes);
    }
}

TEST_F(AeroplaneControllerTest, AltitudeIsMeasuredFromTenUnitsBelowTheAeroplane) {
    struct Case {
        const char* name;
        float planeY;
        float groundTop;  // none when NaN
        int32_t groundLayer;
        float altitude;
    };
    const float none = NAN;
    // The ray starts ten units below the aeroplane and the ten are added back: from 60 it starts
    // at 50, travels 40 to the ground at 10 and gives 50. At 15 it starts at 5, already under the
    // ground, hits nothing and falls back to the height 15. Over the pit it runs from -15 to -40,
    // so 25 + 10 = 35.
    const Case cases[] = {
        {"empty space", 123.5f, none, 0, 123.5f},
        {"ground far below", 60, 10, 0, 50},
        {"ground closer than ten", 15, 10, 0, 15},
        {"ground that ray casts ignore", 60, 10, 2, 60},
        {"below sea level over a pit", -5, -40, 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.UnloadAllScenes();
        BuildPlane({0, c.planeY, 0}, Quat::identity, {0, 0, 0}, [&] {
            if (std::isnan(c.groundTop)) return;
            GameObject* ground = GameObject::Create("Ground");
            ground->layer = c.groundLayer;
            // The box is one unit high and placed by its centre, so half a unit comes off to put
            // its top at groundTop.
            ground->transform->position({0, c.groundTop - 0.5f, 0});
            ground->AddComponent<BoxCollider>()->size({1000, 1, 1000});
        });
        pilot->throttle = -1;
        Steps(1);
        EXPECT_NEAR(controller->Altitude(), c.altitude, 1e-3f);
    }
}

TEST_F(AeroplaneControllerTest, StartGivesTheWheelsOfTheChildrenTheirMotorTorque) {
    WheelCollider* nested = nullptr;
    WheelCollider* inactive = nullptr;
    WheelCollider* onRoot = nullptr;
    BuildPlane({0, 100, 0}, Quat::identity, {0, 0, 0}, [&] {
        onRoot = plane->AddComponent<WheelCollider>();
        // The wheel sits two levels down, so a search of direct children alone would miss it. The
        // spare hangs from the same Gear and differs in being inactive, which is what must exclude
        // it.
        GameObject* gear = GameObject::Create("Gear", plane->transform);
        GameObject* leg = GameObject::Create("Leg", gear->transform);
        nested = leg->AddComponent<WheelCollider>();
        GameObject* spare = GameObject::Create("Spare", gear->transform);
        inactive = spare->AddComponent<WheelCollider>();
        spare->SetActive(false);
    });
    Steps(1);
    EXPECT_FLOAT_EQ(nested->motorTorque, 0.18f);
    EXPECT_EQ(inactive->motorTorque, 0.0f);
    EXPECT_EQ(onRoot->motorTorque, 0.0f) << "only the children's subtrees are searched";
}
