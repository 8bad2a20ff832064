#pragma once
// A body moved by the physics step. Its shape is the compound of the
// enabled colliders on its object and on descendants that have no rigid
// body of their own. The step writes the body's pose back to the transform;
// a transform moved by game code between steps moves the body with it.
//
// The fields are read at every step, so changes made between steps (drag
// from the flight model, mass) act on the next one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

class BodyProxy;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass = 1;                 // kg, above 0
    float drag = 0;                 // 1/s: each step v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;      // 1/s: likewise for the angular velocity
    bool useGravity = true;
    float maxAngularVelocity = 7;   // rad/s; the angular speed is clamped to it after each step

    // A kinematic body is moved only by code (through its transform or
    // position/rotation), pushes dynamic bodies aside and keeps no velocity.
    // Leaving kinematic starts from rest.
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value);

    Vector3 velocity() const;  // m/s, world
    void velocity(const Vector3& v);
    Vector3 angularVelocity() const;  // rad/s, world
    void angularVelocity(const Vector3& w);
    // The body's pose; writing moves the body and its transform at once.
    Vector3 position() const;
    void position(const Vector3& p);
    Quaternion rotation() const;
    void rotation(const Quaternion& q);
    // In the object's rotated frame, metres. Computed from the colliders'
    // volumes until set; ResetCenterOfMass returns to that.
    Vector3 centerOfMass() const;
    void centerOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // World velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float safeMass() const;

    BodyProxy* proxy_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_{0, 0, 0};
    // Kept while the body is outside the world (inactive object).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    // Continuous pushes for the next step, world space.
    Vector3 pendingForce_{0, 0, 0};
    Vector3 pendingAcceleration_{0, 0, 0};
    Vector3 pendingTorque_{0, 0, 0};
    Vector3 pendingAngularAcceleration_{0, 0, 0};
    mutable bool warnedMass_ = false;
};
