/*
 * Turns four virtual axes and one button into a single Move call per physics step. Awake caches
 * the AeroplaneController found on the same object. FixedUpdate reads the inputs, replaces the two
 * mouse values with attitude errors and hands everything over; with no controller the step does
 * nothing.
 */
#include "game/controls/AeroplaneUserControl4Axis.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/flight/AeroplaneController.h"
#include "game/controls/VirtualInputManager.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void AeroplaneUserControl4Axis::Awake() { m_Aeroplane = GetComponent<AeroplaneController>(); }

void AeroplaneUserControl4Axis::FixedUpdate() {
    AeroplaneController* aeroplane = m_Aeroplane.get();
    if (!aeroplane) return;
    float roll = VirtualInputManager::GetAxis("Mouse X");
    float pitch = VirtualInputManager::GetAxis("Mouse Y");
    m_AirBrakes = VirtualInputManager::GetButton("Fire1");
    m_Yaw = VirtualInputManager::GetAxis("Horizontal");
    m_Throttle = VirtualInputManager::GetAxis("Vertical");
    AdjustInputForMobileControls(roll, pitch);
    aeroplane->Move(roll, pitch, m_Yaw, m_Throttle, m_AirBrakes);
}

void AeroplaneUserControl4Axis::AdjustInputForMobileControls(float& roll, float& pitch) const {
    // This dereference relies on FixedUpdate having returned early when no controller is set.
    const AeroplaneController& aeroplane = *m_Aeroplane.get();
    float intendedRollAngle = roll * maxRollAngle * kDegToRad;
    float intendedPitchAngle = pitch * maxPitchAngle * kDegToRad;
    // The angle error in radians is itself the control input, so an error of 1 radian (about 57
    // degrees) or more saturates. With wings level, a roll of 0.5 and maxRollAngle 80 ask for 40
    // degrees and give 0.698.
    roll = Mathf::Clamp(intendedRollAngle - aeroplane.RollAngle(), -1.0f, 1.0f);
    pitch = Mathf::Clamp(intendedPitchAngle - aeroplane.PitchAngle(), -1.0f, 1.0f);
}

template <>
const bool ComponentTable<AeroplaneUserControl4Axis>::registered =
    ComponentRegistration<AeroplaneUserControl4Axis>("AeroplaneUserControl4Axis")
        .Field("maxRollAngle", &AeroplaneUserControl4Axis::maxRollAngle)
        .Field("maxPitchAngle", &AeroplaneUserControl4Axis::maxPitchAngle)
        .Field("m_Aeroplane", &AeroplaneUserControl4Axis::m_Aeroplane)
        .Field("m_Throttle", &AeroplaneUserControl4Axis::m_Throttle)
        .Field("m_AirBrakes", &AeroplaneUserControl4Axis::m_AirBrakes)
        .Field("m_Yaw", &AeroplaneUserControl4Axis::m_Yaw)
        .Commit();
