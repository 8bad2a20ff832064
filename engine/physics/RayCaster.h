#pragma once
// Casts one ray through the world: Bullet's broadphase finds the objects
// whose boxes the ray crosses, then boxes, spheres and capsules are
// intersected exactly here (Bullet's convex ray cast is centimetres off on
// large boxes) and meshes, heightfields and hulls through Bullet's own
// per-object test. Keeps the nearest hit on a solid collider whose object's
// layer is in the mask. Triggers are passed through, and so is one excluded
// object (a wheel's own body). A ray starting inside a box, sphere or
// capsule does not hit it.

#include <cstdint>

#include <btBulletCollisionCommon.h>

#include "engine/core/Math.h"

class ColliderProxy;

class RayCaster : public btBroadphaseRayCallback {
public:
    // `direction` is unit length; `reach` in metres.
    RayCaster(const Vector3& origin, const Vector3& direction, float reach, int32_t layerMask,
              const btCollisionObject* excluded);

    void Cast(btCollisionWorld& world);

    bool hasHit() const { return hit_ != nullptr; }
    float distance() const { return distance_; }  // metres
    Vector3 normal() const { return normal_; }      // unit, world
    ColliderProxy* collider() const { return hit_; }

    bool process(const btBroadphaseProxy* proxy) override;

private:
    // Bullet's own test of one shape, for meshes, heightfields and hulls.
    class Nearest : public btCollisionWorld::RayResultCallback {
    public:
        btVector3 normal{0, 0, 0};
        bool normalInWorld = false;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    };

    void Test(ColliderProxy& p, const btCollisionObject& object, const btCollisionShape& shape,
              const btTransform& pose);
    // Distance along the ray to the shape in its own frame, or a negative
    // value for none; `normal` gets the local surface normal.
    bool Exact(const btCollisionShape& shape, const Vector3& o, const Vector3& d, float& t, Vector3& normal) const;
    void Report(ColliderProxy& p, float t, const Vector3& worldNormal);

    Vector3 origin_;
    Vector3 direction_;
    float reach_;
    int32_t layerMask_;
    const btCollisionObject* excluded_;
    ColliderProxy* hit_ = nullptr;
    float distance_;
    Vector3 normal_{0, 0, 0};
};
