#pragma once
// Everything a collider's Bullet shape was built from: its parameters as of
// their last change (`version`), the world scale and whether a convex hull
// was needed. A placement whose key is unchanged keeps its shape.

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

struct ShapeKey {
    int32_t kind = 0;  // 0: the collider has no Bullet shape (a wheel)
    float a = 0, b = 0, c = 0, d = 0;
    Vector3 center{0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool convex = false;   // built as a convex hull for a moving body
    uint32_t version = 0;  // the collider's count of shape changes

    bool operator==(const ShapeKey&) const = default;
};
