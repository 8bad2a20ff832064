#pragma once
// Base of every collider. An enabled collider on an active object is part of
// the physics world: a static obstacle, a trigger volume, or one piece of
// the compound shape of the nearest rigid body above it. Colliders follow
// their object's transform, scale included, from the next physics step.
// Shape parameters are properties: a change rebuilds the shape before the
// next step or ray cast.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ShapeKey.h"

class ColliderProxy;
class ColliderShape;
class PhysicsWorld;
class Rigidbody;
struct Pose;

class Collider : public Behaviour {
public:
    ~Collider() override;

    // Offset of the shape in the object's local space, scaled with it.
    const Vector3& center() const { return center_; }
    void center(const Vector3& value);

    // A trigger reports OnTriggerEnter and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);

    // World-space box around the collider, from its shape and transform.
    virtual Bounds bounds() const;
    // The nearest rigid body on this object or above it, or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;

    // --- used by the physics world ---
    // Fills the key of the shape the collider needs at this world scale.
    virtual void DescribeShape(ShapeKey& key) const = 0;
    // Builds the shape described by `key`; null when the collider has none
    // or its data cannot make one (the reason is logged once).
    virtual std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const = 0;
    // Called when only the world scale in `key` differs from the key `shape`
    // was built from, while the shape stands in Bullet as an object of its
    // own. Makes `shape` the one BuildShape(key) would build, in place, and
    // returns true; false leaves it untouched, to be built anew. A shape
    // animated by its scale every step then costs no new shape.
    virtual bool Rescale(ColliderShape& shape, const ShapeKey& key) const { return false; }
    virtual bool isWheel() const { return false; }

protected:
    Collider();
    Collider(const Collider& o);

    // The collider's box in its object's rotated frame at world scale `scale`.
    virtual void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const = 0;
    // Logs a content problem once per collider.
    void WarnOnce(const std::string& message) const;
    // A shape parameter changed: the shape is rebuilt before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    ColliderProxy* proxy_ = nullptr;  // while part of the world
    PhysicsWorld* world_ = nullptr;   // the world holding proxy_
    // The shape it had when it last left the world, and what that was built
    // from: enabled again unchanged, it needs no new shape. Never copied.
    std::unique_ptr<ColliderShape> keptShape_;
    ShapeKey keptKey_;
    Vector3 center_{0, 0, 0};
    bool isTrigger_ = false;
    uint32_t shapeVersion_ = 0;
    mutable bool warned_ = false;
};
