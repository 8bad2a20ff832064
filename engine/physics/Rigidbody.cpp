/*
 * Keeps a rigid body's state usable both inside and outside the physics world. While proxy_ is
 * set, velocities live on the Bullet body and the pose is read from it; without it, velocities
 * stay in the member fields and the pose in the transform. Steady pushes pile up in the pending
 * vectors, while impulses and velocity changes act on the body at once. Changes of pose, kinematic
 * state or centre of mass are stored first and then announced to world_.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

using namespace BulletMath;

namespace {
// Bullet treats a mass of 0 as a static body, and AddForce divides by the mass, so it must stay
// above 0.
constexpr float kMinMass = 1e-7f;  // kg
}  // namespace

// The entries given as properties go through the setters, so their side effects apply: a velocity
// written while kinematic is dropped, and writing centerOfMass marks it as custom.
template <>
const bool ComponentTable<Rigidbody>::registered =
    ComponentRegistration<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Property<bool>(
            "isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
            [](Rigidbody& r, bool v) { r.isKinematic(v); })
        .Property<Vector3>(
            "velocity", [](const Rigidbody& r) { return r.velocity(); },
            [](Rigidbody& r, Vector3 v) { r.velocity(v); })
        .Property<Vector3>(
            "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
            [](Rigidbody& r, Vector3 v) { r.angularVelocity(v); })
        .Property<Vector3>(
            "centerOfMass", [](const Rigidbody& r) { return r.centerOfMass(); },
            [](Rigidbody& r, Vector3 v) { r.centerOfMass(v); })
        .Commit();

// Velocities are taken through the getters, because the fields of an original that is in the world
// may be out of date. The copy starts with no proxy, no world and no pending pushes.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      maxAngularVelocity(o.maxAngularVelocity),
      isKinematic_(o.isKinematic_),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() { Runtime::Current().GetOrAddSystem<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

// A finite mass below the minimum becomes 1e-7 (0 or -5, for example), while NaN or infinity
// becomes 1. The field itself is left as it is, and the warning is logged once per component.
float Rigidbody::safeMass() const {
    if (std::isfinite(mass) && mass >= kMinMass) return mass;
    if (!warnedMass_) {
        warnedMass_ = true;
        Debug::LogWarning(gameObject->Path() + ": Rigidbody mass must be a positive number; using " +
                          (std::isfinite(mass) ? "1e-7" : "1") + " kg");
    }
    return std::isfinite(mass) ? kMinMass : 1.0f;
}

void Rigidbody::isKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    // Cleared in both directions, so neither switch brings back a stored velocity.
    velocity_ = angularVelocity_ = Vec3::zero;
    if (world_) world_->KinematicChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    if (isKinematic_) return Vec3::zero;
    return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::velocity(const Vector3& v) {
    if (isKinematic_) return;
    if (proxy_) proxy_->body->setLinearVelocity(ToBt(v));
    else velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (isKinematic_) return Vec3::zero;
    return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::angularVelocity(const Vector3& w) {
    if (isKinematic_) return;
    if (proxy_) proxy_->body->setAngularVelocity(ToBt(w));
    else angularVelocity_ = w;
}

Vector3 Rigidbody::position() const {
    if (!proxy_) return transform->position();
    const btTransform& t = proxy_->body->getWorldTransform();
    // Bullet puts a body's origin at its centre of mass, so the rotated offset is taken off to get
    // the object's origin. With the body at (0, 5, 0), no rotation and a centre of (0, 1, 0), the
    // object is at (0, 4, 0).
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * proxy_->centerOfMass;
}

void Rigidbody::position(const Vector3& p) {
    transform->position(p);
    // MoveBody gets no pose argument, so the transform has to hold the new one before the call.
    if (world_) world_->MoveBody(*this);
}

Quaternion Rigidbody::rotation() const {
    if (!proxy_) return transform->rotation();
    return FromBt(proxy_->body->getWorldTransform().getRotation());
}

void Rigidbody::rotation(const Quaternion& q) {
    transform->rotation(Quat::Normalize(q));
    if (world_) world_->MoveBody(*this);
}

Vector3 Rigidbody::centerOfMass() const {
    // The proxy's centre counts only while its compound is up to date; otherwise the answer is the
    // custom value, or zero if none is set.
    if (proxy_ && !proxy_->compoundDirty) return proxy_->centerOfMass;
    return customCenterOfMass_ ? centerOfMass_ : Vec3::zero;
}

void Rigidbody::centerOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (world_) world_->CenterOfMassChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (world_) world_->CenterOfMassChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // A push on a body that is kinematic or outside the world is dropped, not saved for later.
    if (!proxy_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        // An impulse of 10 N·s on 2 kg adds 5 m/s, which velocity() shows right away.
        case ForceMode::Impulse: velocity(velocity() + force / safeMass()); break;
        case ForceMode::VelocityChange: velocity(velocity() + force); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!proxy_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse:
            // Must come before the impulse: Bullet turns it into spin through the inverse inertia
            // stored on the body, and the mass field may have changed since that was set.
            world_->RefreshMass(*proxy_);
            proxy_->body->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange: angularVelocity(angularVelocity() + torque); break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm starts at the centre of mass, not at the object's origin. In Force mode, (0,
    // 10, 0) N applied 2 m along x gives a torque of (0, 0, 20) N·m.
    AddTorque(Vec3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // At 2 rad/s about y, a point 3 m along x from the centre of mass gains (0, 0, -6) m/s.
    return velocity() + Vec3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}
