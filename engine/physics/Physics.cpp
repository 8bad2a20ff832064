/*
 * Forwards each static call to the PhysicsWorld of the current runtime, looked up anew every time,
 * so no pointer is kept between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
PhysicsWorld& World() { return Runtime::Current().GetOrAddSystem<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask) {
    return World().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

// On a miss `hit` keeps its old contents.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
    return World().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::gravity(const Vector3& g) { World().gravity(g); }
void Physics::SyncTransforms() { World().SyncTransforms(); }
