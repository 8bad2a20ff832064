#pragma once
// Builders for the small scenes the physics tests need. All objects are
// created active in the runtime's active scene.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

inline constexpr float kStep = 0.02f;  // the runtime's fixed step

inline GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                           Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform->position(position);
    go->AddComponent<BoxCollider>()->size(size);
    return go;
}

inline GameObject* MakeTriggerBox(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* go = MakeBox(name, position, size);
    go->GetComponent<BoxCollider>()->isTrigger(true);
    return go;
}

// A ball with a rigid body; gravity off unless asked.
inline Rigidbody* MakeBall(const std::string& name, const Vector3& position, float radius = 0.5f, float mass = 1,
                           bool gravity = false) {
    GameObject* go = GameObject::Create(name);
    go->transform->position(position);
    go->AddComponent<SphereCollider>()->radius(radius);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    rb->angularDrag = 0;
    return rb;
}

inline PhysicsWorld& World() { return Runtime::Current().GetOrAddSystem<PhysicsWorld>(); }

// Runs whole fixed steps through the runtime's frame loop.
inline void Steps(int n) { Runtime::Current().RunFrames(n, kStep); }
