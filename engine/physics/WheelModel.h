#pragma once
// The forces of one raycast wheel for one step: a spring and damper along
// the suspension, the motor and brake along the wheel's heading, and side
// grip, both limited by the load on the wheel. The suspension carries its
// share of the body's weight at `targetPosition`, so a body at rest sits
// there whatever the spring rate.
//
// Spring and damper are integrated implicitly against the mass the body
// presents at the contact, and grip and brakes never do more than stop the
// contact within the step: stiff gear on a light, narrow body stays stable
// at the fixed step.

#include "engine/core/Math.h"

class WheelModel {
public:
    struct Settings {
        float radius = 0.5f;              // m
        float suspensionDistance = 0.3f;  // m of travel below the wheel's centre
        float spring = 35000;             // N/m
        float damper = 4500;              // N·s/m
        float targetPosition = 0.5f;      // rest point along the travel: 0 fully extended, 1 fully compressed
        float motorTorque = 0;            // N·m, positive drives forward
        float brakeTorque = 0;            // N·m, never negative
        float forwardFriction = 1;        // grip along the heading, times the load
        float sidewaysFriction = 1;       // grip across the heading, times the load
    };
    struct Input {
        Vector3 up{0, 1, 0};       // suspension axis, world, unit
        Vector3 forward{0, 0, 1};  // the wheel's heading, world, unit
        float hitDistance = 0;     // m from the wheel's centre to the ground along -up
        Vector3 hitPoint{0, 0, 0};
        Vector3 hitNormal{0, 1, 0};
        Vector3 pointVelocity{0, 0, 0};  // the body's velocity at the hit point, m/s
        float sprungMass = 0;            // kg of the body's weight this wheel carries
        // kg the body presents to a push at the hit point along the
        // suspension, the heading and across it (rotation included).
        float massAlongUp = 0;
        float massAlongHeading = 0;
        float massAcross = 0;
        float gravity = 9.81f;           // m/s²
        float dt = 0.02f;                // s
    };
    struct Output {
        Vector3 force{0, 0, 0};  // N, to apply at the hit point; the load acts along the ground's normal
        float compression = 0;   // m of travel used, 0..suspensionDistance
        float forwardSpeed = 0;  // m/s of the ground under the wheel along its heading
    };

    // For a wheel whose ray reached the ground.
    static Output Solve(const Settings& settings, const Input& input);
};
