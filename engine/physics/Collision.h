#pragma once
// What OnCollisionEnter receives: the other side of a contact that just
// began. Valid for the duration of the call only; keep a Ref to anything
// needed later.

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactPoint.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    // The other body's velocity minus this one's at the contact, m/s, as they
    // were before the step that resolved the contact.
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the step applied to this side, N·s.
    Vector3 impulse{0, 0, 0};
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when static
    Transform* transform = nullptr;    // gameObject's transform
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};
