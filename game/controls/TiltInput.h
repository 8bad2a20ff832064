#pragma once
// Tilt steering: the device's rotation about one axis, read from the
// accelerometer, becomes a value from -1 at -fullTiltAngle degrees to +1 at
// +fullTiltAngle degrees, written to a named virtual axis or to a coordinate
// of the virtual pointer. In forward-axis mode it also drives "Horizontal" in
// three states (-1, 0, +1) with GameHandler::CentralSmoothnessLimit as the
// dead zone.
//
// The game is played in landscape, so the reading is taken in the screen's
// axes (x right, y up, z out of the screen), not the device's: both angles are
// 0 with the device held upright facing the player. ForwardAxis measures a
// turn in the screen's plane, clockwise positive, like a steering wheel;
// SidewaysAxis tips the top edge, towards the player positive. A negative
// fullTiltAngle reverses the sense of the value.
//
// The value is shaped by the player's sensitivity and, in sideways mode (the
// pitch), by pitch inversion (AxisShaping); the three-state "Horizontal"
// follows the angle alone.
//
// A calibration request of GameHandler makes the present attitude the centre:
// the calibration angle becomes whatever cancels the angle measured now, so
// this frame and every later one at the same attitude read 0. The input that
// takes the request calibrates every input of its mode in its group with it.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

class VirtualAxis;

class TiltInput : public Behaviour {
public:
    enum class AxisOptions : int32_t { ForwardAxis, SidewaysAxis };

    struct AxisMapping {
        enum class MappingType : int32_t { NamedAxis, MousePositionX, MousePositionY, MousePositionZ };
        MappingType type = MappingType::NamedAxis;
        std::string axisName;
    };

    AxisMapping mapping;
    AxisOptions tiltAroundAxis = AxisOptions::ForwardAxis;
    float fullTiltAngle = 25;            // degrees for a full ±1
    float centreAngleOffset = 0;         // degrees added to the measured angle
    float angleCaliberatedForward = 0;   // degrees added in forward-axis mode
    float angleCaliberatedSideWays = 0;  // degrees added in sideways mode
    std::shared_ptr<VirtualAxis> m_SteerAxis;  // none unless mapped to a named axis

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The angle about this input's axis, as measured before the offset and
    // the calibration are added, at which it reads `value` under the
    // player's present settings: where a pilot must hold the device.
    float MeasuredAngleFor(float value) const;

    // The accelerometer reading (Input's device axes) in the screen's axes.
    static Vector3 ScreenAxes(const Vector3& device);

private:
    // Degrees about this input's axis for the reading `a` (screen axes), offset included.
    float Measured(const Vector3& a) const;
    void CalibrateGroup(const Vector3& a);
};

REGISTER_ENUM(TiltInput::AxisOptions, {TiltInput::AxisOptions::ForwardAxis, "ForwardAxis"},
              {TiltInput::AxisOptions::SidewaysAxis, "SidewaysAxis"});
REGISTER_ENUM(TiltInput::AxisMapping::MappingType, {TiltInput::AxisMapping::MappingType::NamedAxis, "NamedAxis"},
              {TiltInput::AxisMapping::MappingType::MousePositionX, "MousePositionX"},
              {TiltInput::AxisMapping::MappingType::MousePositionY, "MousePositionY"},
              {TiltInput::AxisMapping::MappingType::MousePositionZ, "MousePositionZ"});
