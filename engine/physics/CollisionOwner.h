#pragma once
// What a Bullet collision object's user pointer points at: the world's record
// of a rigid body or of a collider with an object of its own.

class ColliderProxy;

class CollisionOwner {
public:
    virtual ~CollisionOwner() = default;
    // The collider behind a contact or ray hit; `childIndex` is the compound
    // child Bullet reported (ignored by single colliders). Null when none.
    virtual ColliderProxy* ColliderAt(int childIndex) = 0;
};
