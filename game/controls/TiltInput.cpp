#include "game/controls/TiltInput.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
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
    if (a != Vector3(0, 0, 0)) {
        GameHandler* gh = GameHandler::gh.get();
        switch (tiltAroundAxis) {
            case AxisOptions::ForwardAxis: {
                const float measured = Mathf::Atan2(a.x, -a.y) * kRadToDeg + centreAngleOffset;
                if (gh && gh->CaliberatedForward) {
                    angleCaliberatedForward = -measured;
                    gh->CaliberatedForward = false;
                }
                angle = measured + angleCaliberatedForward;
                const float deadZone = gh ? gh->CentralSmoothnessLimit : 0.0f;
                if (angle > deadZone) VirtualInputManager::SetAxisPositive("Horizontal");
                else if (angle < -deadZone) VirtualInputManager::SetAxisNegative("Horizontal");
                else VirtualInputManager::SetAxisZero("Horizontal");
                break;
            }
            case AxisOptions::SidewaysAxis: {
                const float measured = Mathf::Atan2(a.z, -a.y) * kRadToDeg + centreAngleOffset;
                if (gh && gh->CaliberatedSideWays) {
                    angleCaliberatedSideWays = -measured;
                    gh->CaliberatedSideWays = false;
                }
                angle = measured + angleCaliberatedSideWays;
                break;
            }
        }
    }

    const float value = Mathf::InverseLerp(-fullTiltAngle, fullTiltAngle, angle) * 2 - 1;
    switch (mapping.type) {
        case AxisMapping::MappingType::NamedAxis:
            if (m_SteerAxis) m_SteerAxis->Update(value);
            break;
        case AxisMapping::MappingType::MousePositionX:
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

void TiltInput::OnDisable() {
    if (m_SteerAxis) m_SteerAxis->Remove();
}

namespace {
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
