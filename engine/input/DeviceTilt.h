#pragma once
// The accelerometer reading (Input's device axes, landscape-left) of a device
// held upright in landscape, facing the player, then tipped and turned:
//   towardDegrees     tips its top edge towards the player (negative: away)
//   clockwiseDegrees  turns it clockwise as the player sees it, like a wheel
// Both 0 is the upright pose, (-1, 0, 0). The desktop's tilt keys and
// controller stick tilt a device this way, and so can tests and pilots.

#include <cmath>

#include "engine/core/Math.h"

inline Vector3 DeviceTilt(float towardDegrees, float clockwiseDegrees) {
    const float tip = towardDegrees * Mathf::Deg2Rad;
    const float turn = clockwiseDegrees * Mathf::Deg2Rad;
    // Gravity in the screen's axes (x right, y up, z out of the screen)...
    const Vector3 screen{std::sin(turn) * std::cos(tip), -std::cos(turn) * std::cos(tip), std::sin(tip)};
    // ...and in the device's: screen-right is device -y, screen-up device +x.
    return {screen.y, -screen.x, screen.z};
}
