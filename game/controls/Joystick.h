#pragma once
// The on-screen stick: the knob of the stick group. Dragging it writes two
// virtual axes, each the knob's offset from its start divided by
// MovementRange (whole pixels, clamped to ±MovementRange, so the values lie in
// -1..1 in steps of 1/MovementRange). Releasing it centres the knob and
// zeroes the axes. Enabling the stick registers its axes (replacing any of
// the same names); disabling it removes them.
//
// Positions here are screen pixels with the origin at the bottom-left and y
// up, so pushing the knob up makes "Vertical" positive. The engine's pointer
// and RectTransform screen positions are y down; the knob converts both. The
// knob's position is the pivot of its RectTransform.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class VirtualAxis;

class Joystick : public Behaviour, public IDragHandler, public IPointerUpHandler, public IPointerDownHandler {
public:
    enum class AxisOption : int32_t { Both, OnlyHorizontal, OnlyVertical };

    int32_t MovementRange = 100;  // pixels per axis from the start position
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void OnEnable() override;
    void Start() override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDisable() override;

    // The knob's position (y-up screen pixels) and where it rests.
    Vector3 KnobPosition() const;
    Vector3 StartPosition() const { return m_StartPos; }
    // The knob's deflection (-1..1 of MovementRange, y up) that makes the
    // axes read `axes` under the player's present settings.
    static Vector2 DeflectionFor(Vector2 axes);

private:
    void CreateVirtualAxes();
    void UpdateVirtualAxes(const Vector3& value);
    void MoveKnob(const Vector3& position);

    Vector3 m_StartPos{0, 0, 0};
    bool m_UseX = false;
    bool m_UseY = false;
    std::shared_ptr<VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<VirtualAxis> m_VerticalVirtualAxis;

    friend struct ComponentTable<Joystick>;  // the table lists private state
};

REGISTER_ENUM(Joystick::AxisOption, {Joystick::AxisOption::Both, "Both"},
              {Joystick::AxisOption::OnlyHorizontal, "OnlyHorizontal"},
              {Joystick::AxisOption::OnlyVertical, "OnlyVertical"});
