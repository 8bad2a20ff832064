/*
 * Imitates one finger by sending press, move and release events under a fixed pointer id. In
 * Update the first non-zero reading presses at the knob's rest position, later ones move the
 * finger when its target changes, and a return to zero releases it. m_Pressed and m_Finger carry
 * that state between frames.
 */
#include "game/controls/StickKeyDriver.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/controls/Joystick.h"

void StickKeyDriver::Awake() {
    if (!m_Stick) m_Stick = GetComponent<Joystick>();
}

Vector2 StickKeyDriver::FingerTarget(Vector2 offset) const {
    const Joystick& stick = *m_Stick.get();
    const auto range = static_cast<float>(stick.MovementRange);
    // Whole pixels plus half a pixel outwards, so the knob's truncation to
    // whole pixels lands on the intended step (full keys: exactly ±1).
    auto pixels = [range](float v) {
        // With a range of 100, an input of 0.5 gives 50.5 pixels, which the stick cuts to 50.
        float p = std::round(v * range);
        return p == 0.0f ? 0.0f : p + std::copysign(0.5f, p);
    };
    const Vector3 start = stick.StartPosition();  // y up
    return {start.x + pixels(offset.x), static_cast<float>(Screen::height()) - (start.y + pixels(offset.y))};
}

void StickKeyDriver::Update() {
    EventSystem* events = EventSystem::current();
    if (!events || !m_Stick) return;
    const Vector2 offset{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    const bool held = offset.x != 0.0f || offset.y != 0.0f;

    if (!held) {
        if (m_Pressed) events->Release(m_Finger, m_PointerId);
        m_Pressed = false;
        return;
    }
    if (!m_Pressed) {
        // The press goes to the rest position, not the target, so that it lands on the knob; the
        // first move follows in the same frame.
        m_Finger = FingerTarget({0, 0});
        events->Press(m_Finger, m_PointerId);
        m_Pressed = true;
    }
    const Vector2 target = FingerTarget(offset);
    if (target != m_Finger) {
        m_Finger = target;
        events->Move(m_Finger, m_PointerId);
    }
}

void StickKeyDriver::OnDisable() {
    if (!m_Pressed) return;
    // Cleared before the event system is looked up, so the next enable starts with a fresh press
    // even if there was nothing to cancel.
    m_Pressed = false;
    if (EventSystem* events = EventSystem::current()) events->Cancel(m_PointerId);
}

template <>
const bool ComponentTable<StickKeyDriver>::registered = ComponentRegistration<StickKeyDriver>("StickKeyDriver")
                                             .Field("m_Stick", &StickKeyDriver::m_Stick)
                                             .Field("m_PointerId", &StickKeyDriver::m_PointerId)
                                             .Commit();
