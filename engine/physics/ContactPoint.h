#pragma once
// One point of a contact between two colliders, as seen from one of them.

#include "engine/core/Math.h"

class Collider;

struct ContactPoint {
    Vector3 point{0, 0, 0};   // world, midway between the two surfaces
    Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
    float separation = 0;     // metres; negative while the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};
