#pragma once
// One finger (or the mouse acting as one) as seen during one frame.

#include <cstdint>

#include "engine/core/Math.h"

enum class TouchPhase : int32_t {
    Began,       // went down this frame
    Moved,       // down, and moved this frame
    Stationary,  // down, and did not move this frame
    Ended,       // lifted this frame; gone next frame
    Canceled     // taken away by the system this frame (no click); gone next frame
};

struct Touch {
    int32_t fingerId = -1;              // 0: the mouse; real fingers from 1, stable while down
    Vector2 position{0, 0};             // screen pixels, origin top-left, y down
    Vector2 deltaPosition{0, 0};        // pixels moved since the last frame
    Vector2 rawPosition{0, 0};          // where it went down
    TouchPhase phase = TouchPhase::Ended;
    float deltaTime = 0;                // seconds since the last change of this touch
};
