#pragma once
// The desktop's way onto the on-screen stick: the arrows, W A S D or a game
// controller's left stick move a virtual finger on the knob through the event
// system, exactly as a thumb would (press on the knob, drag by the key or
// stick offset, release when let go), so the Joystick sees real pointer
// events and writes its axes as on a phone. Device tilt needs nothing here:
// the input back end already turns the tilt keys (I J K L) and a controller's
// motion sensor into Input::acceleration.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Joystick;

class StickKeyDriver : public Behaviour {
public:
    Ref<Joystick> m_Stick;  // the knob to drive; the Joystick on this object when none is set
    // Apart from the mouse (0), fingers (1 up) and the event system's own clicks (1000 up).
    int32_t m_PointerId = 900;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Vector2 FingerTarget(Vector2 offset) const;

    bool m_Pressed = false;
    Vector2 m_Finger{0, 0};  // where the virtual finger is now, engine screen pixels
};
