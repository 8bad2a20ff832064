#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

namespace Quat {

Vector3 EulerAngles(const Quaternion& qIn) {
    // q = Ry * Rx * Rz. The rotation matrix M = Ry Rx Rz has
    // M[2][1] (row 1, column 2 in glm's column-major indexing) = -sin(x).
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // glm: m[col][row]
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the remaining turn into y.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (Vec3::SqrMagnitude(f) < 1e-12f) return identity;
    Vector3 r = Vec3::Cross(up, f);
    if (Vec3::SqrMagnitude(r) < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
        r = Vec3::Cross(f, r);
    }
    r = Vec3::Normalized(r);
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // From the turn between them: its vector part is sin(angle/2) × axis and its
    // w cos(angle/2). atan2 keeps full precision near 0, where acos of a dot
    // product cannot tell anything under about 0.16 degrees from 0. The
    // conjugate, unlike the inverse, makes equal rotations give exactly 0.
    const Quaternion turn = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float sinHalf = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(turn.w)) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Within reach the result is the target itself, so arriving can be told by equality.
    if (angle <= maxDegrees) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return identity;
    if (d < -0.999999f) {
        Vector3 axis = Vec3::Cross(Vec3::right, a);
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::up, a);
        return glm::angleAxis(Mathf::PI, Vec3::Normalized(axis));
    }
    Vector3 c = Vec3::Cross(a, b);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

}  // namespace Quat
