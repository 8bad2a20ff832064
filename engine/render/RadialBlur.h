#pragma once
// Speed blur: on the drawing camera's object, smears the frame outward from
// a centre point while enabled. Game code raises strength with speed.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class RadialBlur : public Behaviour {
public:
    float strength = 0.5f;       // 0 (none) .. 1 (heavy); used clamped
    Vector2 center{0.5f, 0.5f};  // viewport coordinates, 0..1 from the bottom-left
};
