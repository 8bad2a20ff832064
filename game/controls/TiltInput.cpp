/*
 * Turns each accelerometer reading into one shaped value and delivers it where the mapping says.
 * Update converts the reading to screen axes, serves a pending calibration request, adds the
 * calibration to the measured angle, then scales and shapes the result. GameHandler holds one
 * request flag per mode; the input that finds its flag set centres its group and clears the flag,
 * so the others do not repeat the work. MeasuredAngleFor runs the same sum backwards.
 */
#include "game/controls/TiltInput.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "game/controls/AxisShaping.h"
#include "game/controls/VirtualAxis.h"
#include "game/controls/VirtualInputManager.h"
#include "game/play/GameHandler.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void TiltInput::OnEnable() {
    if (mapping.type == AxisMapping::MappingType::NamedAxis) {
        m_SteerAxis = std::make_shared<VirtualAxis>(mapping.axisName);
        VirtualInputManager::RegisterVirtualAxis(m_SteerAxis);
    }
}

Vector3 TiltInput::ScreenAxes(const Vector3& device) {
    // Landscape-left: screen-right is device -y, screen-up is device +x.
    return {-device.y, device.x, device.z};
}

void TiltInput::Update() {
    float angle = 0;
    const Vector3 a = ScreenAxes(Input::acceleration());
    // A zero vector has no direction to measure. The angle then stays 0 and the mapped target gets
    // the centre value, while a calibration request stays pending and the three-state "Horizontal"
    // is not written.
    if (a != Vector3(0, 0, 0)) {
        GameHandler* gh = GameHandler::gh.get();
        switch (tiltAroundAxis) {
            case AxisOptions::ForwardAxis: {
                if (gh && gh->CaliberatedForward) {
                    // Must come before the angle is computed below, or this frame would still use
                    // the old centre.
                    CalibrateGroup(a);
                    gh->CaliberatedForward = false;
                }
                angle = Measured(a) + angleCaliberatedForward;
                // Compared in degrees with the calibrated angle. Without a GameHandler the limit
                // is 0, so just an angle of exactly 0 selects the zero state.
                const float deadZone = gh ? gh->CentralSmoothnessLimit : 0.0f;
                if (angle > deadZone) VirtualInputManager::SetAxisPositive("Horizontal");
                else if (angle < -deadZone) VirtualInputManager::SetAxisNegative("Horizontal");
                else VirtualInputManager::SetAxisZero("Horizontal");
                break;
            }
            case AxisOptions::SidewaysAxis: {
                if (gh && gh->CaliberatedSideWays) {
                    CalibrateGroup(a);
                    gh->CaliberatedSideWays = false;
                }
                angle = Measured(a) + angleCaliberatedSideWays;
                break;
            }
        }
    }

    // With fullTiltAngle 25, an angle of 12.5 lies at 0.75 of the span and gives 0.5; with -25 it
    // lies at 0.25 and gives -0.5.
    const float deflection = Mathf::InverseLerp(-fullTiltAngle, fullTiltAngle, angle) * 2 - 1;
    const AxisShaping shaping = AxisShaping::FromSettings();
    const float value =
        tiltAroundAxis == AxisOptions::SidewaysAxis ? shaping.Pitch(deflection) : shaping.Roll(deflection);
    switch (mapping.type) {
        case AxisMapping::MappingType::NamedAxis:
            if (m_SteerAxis) m_SteerAxis->Update(value);
            break;
        case AxisMapping::MappingType::MousePositionX:
            // The coordinate lies on either side of zero: on a screen 2000 pixels wide, 0.5 sets
            // 1000 and -0.5 sets -1000.
            VirtualInputManager::SetVirtualMousePositionX(value * static_cast<float>(Screen::width()));
            break;
        case AxisMapping::MappingType::MousePositionY:
            VirtualInputManager::SetVirtualMousePositionY(value * static_cast<float>(Screen::width()));
            break;
        case AxisMapping::MappingType::MousePositionZ:
            VirtualInputManager::SetVirtualMousePositionZ(value * static_cast<float>(Screen::width()));
            break;
    }
}

float TiltInput::Measured(const Vector3& a) const {
    // Just the ratio of the two components matters, not the strength of the reading. Held upright,
    // a is (0, -1, 0) and both modes give 0; (0.5, -0.866, 0) gives 30 degrees in forward mode.
    const float angle = tiltAroundAxis == AxisOptions::ForwardAxis ? Mathf::Atan2(a.x, -a.y) : Mathf::Atan2(a.z, -a.y);
    return angle * kRadToDeg + centreAngleOffset;
}

void TiltInput::CalibrateGroup(const Vector3& a) {
    // The request is for the tilt steering, not for whichever of its inputs
    // runs first: every enabled input of this mode beside this one takes the
    // present attitude too (the flight's axis and the tutorial's, say).
    std::vector<TiltInput*> group;
    // The group is whatever lies below the parent; an input on an object without a parent
    // calibrates itself alone.
    if (const Transform* parent = transform->parent())
        group = parent->gameObject->GetComponentsInChildren<TiltInput>();
    else
        group.push_back(this);
    for (TiltInput* input : group) {
        // Inputs of the other mode wait for their own flag, and disabled ones keep their old
        // centre.
        if (input->tiltAroundAxis != tiltAroundAxis || !input->enabled()) continue;
        // Measured includes each input's own offset, so the centres can differ: at 30 degrees, an
        // input with offset 5 stores -35 and one with offset 0 stores -30, and both then read 0.
        const float centre = -input->Measured(a);
        if (tiltAroundAxis == AxisOptions::ForwardAxis) input->angleCaliberatedForward = centre;
        else input->angleCaliberatedSideWays = centre;
    }
}

float TiltInput::MeasuredAngleFor(float value) const {
    const AxisShaping shaping = AxisShaping::FromSettings();
    const float deflection = tiltAroundAxis == AxisOptions::SidewaysAxis ? shaping.PitchDeflectionFor(value)
                                                                         : shaping.RollDeflectionFor(value);
    const float calibration =
        tiltAroundAxis == AxisOptions::SidewaysAxis ? angleCaliberatedSideWays : angleCaliberatedForward;
    // At sensitivity 1 with full tilt 25, offset 5 and calibration -35, a value of 0.5 gives 12.5
    // - 5 + 35 = 42.5 degrees; Update's additions bring that back to 12.5.
    return deflection * fullTiltAngle - centreAngleOffset - calibration;
}

void TiltInput::OnDisable() {
    if (m_SteerAxis) m_SteerAxis->Remove();
}

namespace {
// The component table below lists mapping as a single field, so the fields inside it are described
// here.
const bool mappingRegistered = StructRegistration<TiltInput::AxisMapping>("AxisMapping")
                                   .Field("type", &TiltInput::AxisMapping::type)
                                   .Field("axisName", &TiltInput::AxisMapping::axisName)
                                   .Commit();
}

template <>
const bool ComponentTable<TiltInput>::registered = ComponentRegistration<TiltInput>("TiltInput")
                                        .Field("mapping", &TiltInput::mapping)
                                        .Field("tiltAroundAxis", &TiltInput::tiltAroundAxis)
                                        .Field("fullTiltAngle", &TiltInput::fullTiltAngle)
                                        .Field("centreAngleOffset", &TiltInput::centreAngleOffset)
                                        .Field("angleCaliberatedForward", &TiltInput::angleCaliberatedForward)
                                        .Field("angleCaliberatedSideWays", &TiltInput::angleCaliberatedSideWays)
                                        .Commit();
