#pragma once
// Small helpers the colliders share when they turn fields into shapes.

#include <cmath>

#include "engine/core/Math.h"

namespace ShapeMath {
// Shapes thinner than this make Bullet's margins go negative.
inline constexpr float kMinExtent = 1e-4f;

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float MaxAbs(const Vector3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
}  // namespace ShapeMath
