#pragma once
// Vectors, quaternions and the game's maths conventions.
//
// Left-handed, y up: x right, y up, z forward. Euler angles are in degrees
// and compose as z, then x, then y. A positive rotation about y turns +z
// towards +x; about x it pitches +z down; about z it turns +x towards +y.
// glm's rotation formulas give exactly these numbers, so glm is used as is
// and only the renderer cares about handedness.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = INFINITY;
inline constexpr float Epsilon = 1.401298e-45f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b, as the callers expect a safe fraction.
inline float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}
inline float Abs(float v) { return std::fabs(v); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Sin(float v) { return std::sin(v); }
inline float Cos(float v) { return std::cos(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Max(float a, float b) { return a > b ? a : b; }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8);
}
inline int32_t RoundToInt(float v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};

inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
// Unit length for every non-zero vector, however short (a nose a hair off
// the vertical still has a flat direction); zero for the zero vector.
inline Vector3 Normalized(const Vector3& v) {
    const float squared = glm::dot(v, v);
    if (squared >= FLT_MIN) return v / std::sqrt(squared);
    if (v == zero || std::isnan(squared)) return zero;
    // The squared length has lost its precision or underflowed to 0; scaling
    // by a power of two is exact and brings it back into range.
    const Vector3 scaled = v * 0x1p100f;
    return scaled / std::sqrt(glm::dot(scaled, scaled));
}
inline float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
// Unsigned angle in degrees.
inline float Angle(const Vector3& a, const Vector3& b) {
    float d = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float s = SqrMagnitude(n);
    if (s < 1e-15f) return v;
    return v - n * (Dot(v, n) / s);
}
}  // namespace Vec3

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};  // w, x, y, z

inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}
// Rotation about z, then x, then y (degrees).
inline Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Inverse of Euler; each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose z axis is forward and whose y axis lies in the plane of
// forward and up. Identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
inline Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
inline Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }
}  // namespace Quat
