#pragma once
// A raycast wheel of the rigid body above it. Each step a ray goes from the
// wheel's centre down the object's -y for suspensionDistance + radius; when
// it meets the ground the suspension, motor, brake and side grip push the
// body at the contact (see WheelModel). The wheel has no shape of its own:
// nothing collides with it and ray casts pass through it.

#include "engine/physics/Collider.h"

class WheelCollider : public Collider {
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& o);

    float radius = 0.5f;              // m, world (the object's scale is not applied)
    float suspensionDistance = 0.3f;  // m, world
    float spring = 35000;             // N/m
    float damper = 4500;              // N·s/m
    float targetPosition = 0.5f;      // 0 fully extended .. 1 fully compressed
    float motorTorque = 0;            // N·m
    float brakeTorque = 0;            // N·m
    float steerAngle = 0;             // degrees about the object's y axis
    float forwardFriction = 1;        // grip along the heading, times the load
    float sidewaysFriction = 1;       // grip across the heading, times the load

    // As of the last physics step.
    bool isGrounded() const { return grounded_; }
    float rpm() const { return rpm_; }
    float compression() const { return compression_; }  // m of travel used
    // Where a wheel model should be drawn: on the suspension, steered and spun.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    bool isWheel() const override { return true; }
    Bounds bounds() const override;
    void DescribeShape(ShapeKey& key) const override;
    std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const override;

protected:
    void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const override;

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    float rpm_ = 0;
    float compression_ = 0;
    float spinDegrees_ = 0;
    float extension_ = 0;  // m from the wheel's centre down to the drawn wheel
    float hitDistance_ = 0;
    Vector3 top_{0, 0, 0};      // world, the wheel's centre this step
    Vector3 up_{0, 1, 0};       // world suspension axis this step
    Vector3 forward_{0, 0, 1};  // world heading this step
    Vector3 groundPoint_{0, 0, 0};
    Vector3 groundNormal_{0, 1, 0};
};
