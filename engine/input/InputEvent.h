#pragma once
// A raw device event queued by a back end (or by simulation calls) and turned
// into the frame's input state by InputSystem at the start of the next frame.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

struct InputEvent {
    enum class Type : int32_t {
        PointerDown,    // pointerId, position
        PointerMove,    // pointerId, position
        PointerUp,      // pointerId, position
        PointerCancel,  // pointerId
        MouseHover,     // position: the mouse moved with no button held
        MouseButton,    // button (1 right, 2 middle), down; button 0 travels as pointer 0
        MouseScroll,    // vector: wheel steps, x right, y up
        KeyDown,        // key
        KeyUp,          // key
        Acceleration,   // vector: device acceleration in g
        ControllerStick,// vector: left stick, x right, y up, -1..1
        ControllerConnected, // down: connected or not
    };
    Type type = Type::PointerMove;
    int32_t pointerId = 0;
    int32_t button = 0;
    bool down = false;
    Key key = Key::None;
    Vector2 position{0, 0};  // screen pixels, origin top-left
    Vector3 vector{0, 0, 0};
};
