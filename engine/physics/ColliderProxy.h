#pragma once
// The world's record of one enabled collider: how it is placed in Bullet and
// what it was built from. Owned by PhysicsWorld; the collider points back at
// it while enabled.

#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/Pose.h"
#include "engine/physics/ShapeKey.h"

class BodyProxy;
class Collider;
class Transform;

class ColliderProxy : public CollisionOwner {
public:
    enum class Placement {
        None,     // not in Bullet yet (waiting for the next sync) or has no shape
        Static,   // an object of its own that never moves by itself
        Trigger,  // an object of its own without contact response
        Child,    // a child of its body's compound shape
        Wheel,    // a suspension ray of its body, nothing in Bullet
    };

    ColliderProxy* ColliderAt(int) override { return this; }

    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, read every step
    uint32_t serial = 0;  // the collider's handle serial: unique for ever, keys contact pairs
    Placement placement = Placement::None;
    BodyProxy* body = nullptr;  // the rigid body this collider belongs to, if any
    std::unique_ptr<ColliderShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static and Trigger placements
    ShapeKey key;               // what `shape` was built from
    Pose pose;                  // world pose (own object) or pose in the body's frame (Child, Wheel)
    const Transform* parent = nullptr;  // parent when placed, to notice re-parenting
    bool dirty = true;          // placement must be worked out again at the next sync
    int index = -1;             // slot in the world's collider list
};
