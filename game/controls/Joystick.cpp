/*
 * Moves the knob after a pointer and publishes its offset from the rest position through up to two
 * virtual axes. OnEnable registers the axes, Start records the rest position, OnDrag places the
 * knob and updates the axes from that same position, and OnPointerUp returns both to rest. FlipY
 * converts wherever an engine position enters or leaves.
 */
#include "game/controls/Joystick.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/AxisShaping.h"
#include "game/controls/VirtualAxis.h"
#include "game/controls/VirtualInputManager.h"

namespace {
// Engine screen space is y down; the stick works y up.
Vector2 FlipY(Vector2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }
}  // namespace

void Joystick::OnEnable() {
    // The range is the divisor in UpdateVirtualAxes and the bound of the clamps in OnDrag: zero
    // would divide by zero, and a negative value would swap the clamp limits.
    if (MovementRange < 1) {
        Debug::LogWarning("Joystick on '" + gameObject->Path() + "': MovementRange " + std::to_string(MovementRange) +
                          " is below 1 pixel; using 100");
        MovementRange = 100;
    }
    CreateVirtualAxes();
}

// OnEnable leaves this position alone, so enabling the stick again with the knob displaced does
// not move its centre.
void Joystick::Start() { m_StartPos = KnobPosition(); }

void Joystick::CreateVirtualAxes() {
    // Later code tests these flags along with the pointers, so an axis object left from an earlier
    // enable is ignored once axesToUse excludes it.
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    if (m_UseX) {
        m_HorizontalVirtualAxis = std::make_shared<VirtualAxis>(horizontalAxisName);
        VirtualInputManager::UnRegisterVirtualAxis(std::string_view(horizontalAxisName));
        VirtualInputManager::RegisterVirtualAxis(m_HorizontalVirtualAxis);
    }
    if (m_UseY) {
        m_VerticalVirtualAxis = std::make_shared<VirtualAxis>(verticalAxisName);
        VirtualInputManager::UnRegisterVirtualAxis(std::string_view(verticalAxisName));
        VirtualInputManager::RegisterVirtualAxis(m_VerticalVirtualAxis);
    }
}

void Joystick::UpdateVirtualAxes(const Vector3& value) {
    const auto range = static_cast<float>(MovementRange);
    // Settings are fetched at each update, so a changed sensitivity applies from the next drag or
    // release without enabling the stick again.
    const AxisShaping shaping = AxisShaping::FromSettings();
    if (m_UseX && m_HorizontalVirtualAxis)
        m_HorizontalVirtualAxis->Update(shaping.Roll((value.x - m_StartPos.x) / range));
    if (m_UseY && m_VerticalVirtualAxis)
        m_VerticalVirtualAxis->Update(shaping.Pitch((value.y - m_StartPos.y) / range));
}

void Joystick::OnDrag(PointerEventData& eventData) {
    const Vector2 p = FlipY(eventData.position);
    Vector3 newPos{0, 0, 0};
    if (m_UseX) {
        // The cast drops the fraction towards zero: 37.9 becomes 37 and -37.9 becomes -37. Each
        // axis is clamped on its own, so the knob travels in a square and can be at full
        // deflection on both.
        auto delta = static_cast<int32_t>(p.x - m_StartPos.x);
        delta = Mathf::Clamp(delta, -MovementRange, MovementRange);
        newPos.x = static_cast<float>(delta);
    }
    if (m_UseY) {
        auto delta = static_cast<int32_t>(p.y - m_StartPos.y);
        delta = Mathf::Clamp(delta, -MovementRange, MovementRange);
        newPos.y = static_cast<float>(delta);
    }
    const Vector3 knob = m_StartPos + newPos;
    MoveKnob(knob);
    UpdateVirtualAxes(knob);
}

void Joystick::OnPointerUp(PointerEventData&) {
    MoveKnob(m_StartPos);
    UpdateVirtualAxes(m_StartPos);
}

// A press alone moves neither knob nor axes; the first drag event does.
void Joystick::OnPointerDown(PointerEventData&) {}

// Undoes the shaping of UpdateVirtualAxes. With inverted pitch and sensitivity 2, a vertical axis
// value of 0.5 needs a deflection of -0.25.
Vector2 Joystick::DeflectionFor(Vector2 axes) {
    const AxisShaping shaping = AxisShaping::FromSettings();
    return {shaping.RollDeflectionFor(axes.x), shaping.PitchDeflectionFor(axes.y)};
}

void Joystick::OnDisable() {
    if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Remove();
    if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->Remove();
}

Vector3 Joystick::KnobPosition() const {
    const auto* rect = GetComponent<RectTransform>();
    // Without a RectTransform, Start therefore leaves m_StartPos as it was.
    if (!rect) return m_StartPos;
    const Vector2 p = FlipY(rect->screenPosition());
    return {p.x, p.y, 0};
}

void Joystick::MoveKnob(const Vector3& position) {
    if (auto* rect = GetComponent<RectTransform>()) rect->screenPosition(FlipY({position.x, position.y}));
}

template <>
const bool ComponentTable<Joystick>::registered = ComponentRegistration<Joystick>("Joystick")
                                       .Field("MovementRange", &Joystick::MovementRange)
                                       .Field("axesToUse", &Joystick::axesToUse)
                                       .Field("horizontalAxisName", &Joystick::horizontalAxisName)
                                       .Field("verticalAxisName", &Joystick::verticalAxisName)
                                       .Field("m_StartPos", &Joystick::m_StartPos)
                                       .Field("m_UseX", &Joystick::m_UseX)
                                       .Field("m_UseY", &Joystick::m_UseY)
                                       .Commit();
