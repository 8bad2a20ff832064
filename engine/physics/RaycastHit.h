#pragma once
// The nearest surface a ray met.

#include "engine/core/Math.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    float distance = 0;       // metres from the ray's origin
    Vector3 point{0, 0, 0};   // world
    Vector3 normal{0, 0, 0};  // unit, world, facing the ray
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};
