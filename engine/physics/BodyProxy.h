#pragma once
// The world's record of one enabled rigid body: its Bullet body, the
// compound shape made of its colliders, and what the step needs to remember.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/CollisionOwner.h"
#include "engine/physics/ColliderProxy.h"

class Rigidbody;

class BodyProxy : public CollisionOwner {
public:
    ColliderProxy* ColliderAt(int childIndex) override {
        if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
        return children[static_cast<std::size_t>(childIndex)];
    }

    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // solid colliders, in compound order
    std::vector<ColliderProxy*> wheels;
    std::vector<ColliderProxy*> triggers;  // trigger colliders riding on this body
    bool compoundDirty = true;

    // As last applied to Bullet.
    float mass = 0;
    Vector3 unitInertia{0, 0, 0};   // diagonal inertia for a mass of 1 kg
    Vector3 centerOfMass{0, 0, 0};  // in the body object's rotated frame, metres
    bool kinematic = false;
    bool gravity = false;
    Vector3 gravityValue{0, 0, 0};

    // The object's world pose when the world last wrote or read it; a
    // different pose at the next step means game code moved the object.
    Vector3 lastPosition{0, 0, 0};
    Quaternion lastRotation{1, 0, 0, 0};

    // Before the step, for the contacts it produces.
    Vector3 preVelocity{0, 0, 0};
    Vector3 preAngularVelocity{0, 0, 0};
    Vector3 preCenter{0, 0, 0};

    int index = -1;  // slot in the world's body list
};
