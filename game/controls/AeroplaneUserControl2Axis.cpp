/*
 * Flies an aeroplane from two axes and a brake button by treating stick positions as target angles
 * rather than turn rates. Each fixed step reads the input, turns it into corrections from the
 * current attitude and throttle, and passes them to the controller found in Awake. With the stick
 * centred the targets are zero, so the corrections level the plane.
 */
#include "game/controls/AeroplaneUserControl2Axis.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/flight/AeroplaneController.h"
#include "game/controls/VirtualInputManager.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void AeroplaneUserControl2Axis::Awake() { m_Aeroplane = GetComponent<AeroplaneController>(); }

void AeroplaneUserControl2Axis::FixedUpdate() {
    AeroplaneController* aeroplane = m_Aeroplane.get();
    if (!aeroplane) return;
    float roll = VirtualInputManager::GetAxis("Horizontal");
    float pitch = VirtualInputManager::GetAxis("Vertical");
    bool airBrakes = VirtualInputManager::GetButton("Fire1");
    float throttle = airBrakes ? -1.0f : 1.0f;
    AdjustInputForMobileControls(roll, pitch, throttle);
    aeroplane->Move(roll, pitch, 0, throttle, airBrakes);
}

// Dereferences m_Aeroplane unchecked; FixedUpdate has tested it before the call.
void AeroplaneUserControl2Axis::AdjustInputForMobileControls(float& roll, float& pitch, float& throttle) const {
    const AeroplaneController& aeroplane = *m_Aeroplane.get();
    float intendedRollAngle = roll * maxRollAngle * kDegToRad;
    float intendedPitchAngle = pitch * maxPitchAngle * kDegToRad;
    // With maxRollAngle 80, half stick asks for 40 degrees, about 0.70 radians; at a current roll
    // of 0.20 the correction is 0.50.
    roll = Mathf::Clamp(intendedRollAngle - aeroplane.RollAngle(), -1.0f, 1.0f);
    pitch = Mathf::Clamp(intendedPitchAngle - aeroplane.PitchAngle(), -1.0f, 1.0f);
    // Maps -1..1 to 0..1: braking targets 0 and otherwise 1, so braking at throttle 0.6 gives
    // -0.6.
    float intendedThrottle = throttle * 0.5f + 0.5f;
    throttle = Mathf::Clamp(intendedThrottle - aeroplane.Throttle(), -1.0f, 1.0f);
}

template <>
const bool ComponentTable<AeroplaneUserControl2Axis>::registered =
    ComponentRegistration<AeroplaneUserControl2Axis>("AeroplaneUserControl2Axis")
        .Field("maxRollAngle", &AeroplaneUserControl2Axis::maxRollAngle)
        .Field("maxPitchAngle", &AeroplaneUserControl2Axis::maxPitchAngle)
        .Field("m_Aeroplane", &AeroplaneUserControl2Axis::m_Aeroplane)
        .Commit();
