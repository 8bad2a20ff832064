/*
 * Keeps a collider's membership of the physics world in step with its life. Enabling adds it,
 * disabling or destroying removes it, and setters report real changes while it belongs to a world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() = default;

// World, proxy, kept shape and warning flag start fresh in a copy, which joins the world through
// its own OnEnable.
Collider::Collider(const Collider& o) : Behaviour(o), center_(o.center_), isTrigger_(o.isTrigger_) {}

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    if (world_) world_->Changed(*this);
}

void Collider::center(const Vector3& value) {
    if (value == center_) return;
    center_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Counted even outside a world. A trigger change skips this, as it leaves the shape's
    // parameters alone.
    ++shapeVersion_;
    if (world_) world_->Changed(*this);
}

void Collider::OnEnable() { Runtime::Current().GetOrAddSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The world's record answers first; without one, the parents are searched.
    if (proxy_ && proxy_->body) return proxy_->body->rigidbody;
    return gameObject->GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const Pose pose = Pose::World(*transform);
    Vector3 localCenter, half;
    LocalBox(pose.scale, localCenter, half);
    const glm::mat3 r = glm::mat3_cast(pose.rotation);
    Bounds b;
    b.center = pose.position + pose.rotation * localCenter;
    // Each world axis sums what the three rotated half sides reach along it: a unit half cube
    // turned 45 degrees about y reaches 1.414 on x.
    for (int axis = 0; axis < 3; ++axis)
        b.extents[axis] = std::fabs(r[0][axis]) * half.x + std::fabs(r[1][axis]) * half.y + std::fabs(r[2][axis]) * half.z;
    return b;
}

void Collider::WarnOnce(const std::string& message) const {
    if (warned_) return;
    warned_ = true;
    Debug::LogWarning(gameObject->Path() + ": " + message);
}
