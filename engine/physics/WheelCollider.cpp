/*
 * Gives a wheel its place among the colliders without giving it a Bullet shape: the key's kind is
 * 0 and BuildShape returns null. What remains here is its bounding boxes and the pose for drawing,
 * which combines the transform with the suspension extension and spin angle held as run-time
 * state.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ColliderRegistration.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Pose.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeMath.h"

// The tuning values are plain fields with no ShapeChanged call, as there is no shape to rebuild
// when they change.
template <>
const bool ComponentTable<WheelCollider>::registered = ColliderRegistration<WheelCollider>("WheelCollider")
                            .Field("radius", &WheelCollider::radius)
                            .Field("suspensionDistance", &WheelCollider::suspensionDistance)
                            .Field("spring", &WheelCollider::spring)
                            .Field("damper", &WheelCollider::damper)
                            .Field("targetPosition", &WheelCollider::targetPosition)
                            .Field("motorTorque", &WheelCollider::motorTorque)
                            .Field("brakeTorque", &WheelCollider::brakeTorque)
                            .Field("steerAngle", &WheelCollider::steerAngle)
                            .Field("forwardFriction", &WheelCollider::forwardFriction)
                            .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
                            .Property<bool>(
                                "isGrounded", [](const WheelCollider& w) { return w.isGrounded(); },
                                [](WheelCollider& w, bool) {
                                    // The value is discarded, so loading or editing cannot fake
                                    // ground contact.
                                    Debug::LogWarning(w.gameObject->Path() + ": WheelCollider.isGrounded is read-only");
                                })
                            .Commit();

// The run-time state belongs to the original's body, not to the copy.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Collider(o),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      spring(o.spring),
      damper(o.damper),
      targetPosition(o.targetPosition),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction) {}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Pose pose = Pose::World(*transform);
    position = pose.TransformPoint(center()) - (pose.rotation * Vec3::up) * extension_;
    // Read from right to left: the wheel spins about its own axle, is then steered about the
    // object's y axis, and last turned with the object. Steering first keeps the axle level in the
    // object's frame; in the other order the spin would tip the steering axis over.
    rotation = pose.rotation * Quat::AngleAxis(steerAngle, Vec3::up) * Quat::AngleAxis(spinDegrees_, Vec3::right);
}

Bounds WheelCollider::bounds() const {
    const Pose pose = Pose::World(*transform);
    Bounds b;
    b.center = pose.TransformPoint(center());
    // The radius is already in world metres, so the scale is left out. The box surrounds the
    // wheel's centre and does not cover the suspension travel.
    b.extents = Vector3(std::fabs(radius));
    return b;
}

void WheelCollider::DescribeShape(ShapeKey& key) const { key.kind = 0; }

std::unique_ptr<ColliderShape> WheelCollider::BuildShape(const ShapeKey&) const { return nullptr; }

void WheelCollider::LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const {
    // The scale moves the centre but not the size: under scale 2, a centre of (0, -0.5, 0) goes to
    // (0, -1, 0) while a radius of 0.5 stays 0.5.
    localCenter = center() * scale;
    halfExtents = Vector3(std::fabs(radius));
}
