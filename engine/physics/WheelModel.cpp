#include "engine/physics/WheelModel.h"

namespace {
constexpr float kMinRadius = 1e-3f;  // m; keeps torque / radius finite
constexpr float kMinMass = 1e-6f;    // kg
float ClampMagnitude(float v, float limit) { return Mathf::Clamp(v, -limit, limit); }
}  // namespace

WheelModel::Output WheelModel::Solve(const Settings& s, const Input& in) {
    Output out;
    const float dt = in.dt > 0 ? in.dt : 1.0f;
    const float travel = std::max(0.0f, s.suspensionDistance);
    out.compression = Mathf::Clamp(travel + s.radius - in.hitDistance, 0.0f, travel);
    const float target = Mathf::Clamp01(s.targetPosition) * travel;
    const float compressionSpeed = -Vec3::Dot(in.pointVelocity, in.up);
    // Backward Euler on the spring and damper: F = (k x + (k dt + c) v) / (1 + (k dt + c) dt / m).
    const float spring = std::max(0.0f, s.spring);
    const float lookahead = spring * dt + std::max(0.0f, s.damper);
    const float mass = std::max(in.massAlongUp, kMinMass);
    const float springForce =
        (spring * (out.compression - target) + lookahead * compressionSpeed) / (1.0f + lookahead * dt / mass);
    const float load = std::max(0.0f, in.sprungMass * in.gravity + springForce);

    const Vector3 heading = Vec3::Normalized(Vec3::ProjectOnPlane(in.forward, in.hitNormal));
    const Vector3 side = Vec3::Normalized(Vec3::Cross(in.hitNormal, heading));
    const float along = Vec3::Dot(in.pointVelocity, heading);
    const float across = Vec3::Dot(in.pointVelocity, side);
    out.forwardSpeed = along;

    const float radius = std::max(s.radius, kMinRadius);
    float drive = s.motorTorque / radius;
    const float brakeLimit = std::max(in.massAlongHeading, 0.0f) * std::fabs(along) / dt;
    drive -= Mathf::Sign(along) * std::min(std::max(0.0f, s.brakeTorque) / radius, brakeLimit);
    drive = ClampMagnitude(drive, std::max(0.0f, s.forwardFriction) * load);
    const float grip =
        ClampMagnitude(-across * std::max(in.massAcross, 0.0f) / dt, std::max(0.0f, s.sidewaysFriction) * load);

    // The ground pushes along its normal: a strut leaning with the body must not shove it along.
    out.force = in.hitNormal * load + heading * drive + side * grip;
    return out;
}
