#pragma once
// The physics layer: owns the Bullet world and keeps it in step with the
// scene. Reach it with Runtime::Current().GetOrAddSystem<PhysicsWorld>();
// colliders and rigid bodies add themselves when they become enabled.
//
// Each fixed step, after every FixedUpdate:
//   1. new, changed and moved colliders and bodies are put where their
//      transforms say (statics are compared, not rebuilt, when unchanged);
//   2. each dynamic body gets its pushes of the step and its drag,
//      v *= 1 / (1 + drag * dt) and likewise for the angular velocity, and
//      its wheels cast their rays and push it;
//   3. Bullet steps once by exactly dt, with no game code inside;
//   4. dynamic bodies' poses are written to their transforms;
//   5. the contact manifolds are read and the enter events sent.
//
// Scene unloading and destruction need nothing of their own: every collider
// and body leaves Bullet in its OnDisable, before its object is freed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class BodyProxy;
class Collider;
class ColliderProxy;
class Rigidbody;
class Transform;
struct Pose;
struct RaycastHit;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    // Puts the colliders and bodies the frame enabled or changed into Bullet.
    void Render() override;

    Vector3 gravity() const { return gravity_; }  // m/s²
    void gravity(const Vector3& g);

    // The nearest hit on a solid collider whose object's layer is in
    // `layerMask`, within maxDistance of the origin along `direction`.
    // Triggers are never hit. `hit` may be null.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                 RaycastHit* hit);
    // Puts colliders and bodies enabled or changed since the last step into
    // Bullet. Ray casts call it, so a collider added by code is hit at once.
    void SyncStructure();
    // SyncStructure, then moves statics, triggers and bodies to their
    // transforms and rebuilds colliders whose fields changed.
    void SyncTransforms();

    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Bullet collision objects: one per body, static collider and trigger.
    int bulletObjectCount() const;
    const ContactTracker& contacts() const { return contacts_; }

    // --- called by the components ---
    void Add(Collider& c);
    void Remove(Collider& c);
    void Changed(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void KinematicChanged(Rigidbody& rb);
    void CenterOfMassChanged(Rigidbody& rb);
    // The body's transform was just written by Rigidbody::position/rotation.
    void MoveBody(Rigidbody& rb);
    // Applies a changed mass now (an impulse needs the new inertia).
    void RefreshMass(BodyProxy& b);

private:
    void Place(ColliderProxy& p);
    void PlaceIn(ColliderProxy& p);
    void Unplace(ColliderProxy& p);
    void PlaceObject(ColliderProxy& p, BodyProxy* owner, bool trigger);
    void PlaceObjectPose(ColliderProxy& p);
    BodyProxy* FindOwner(const Collider& c) const;
    bool NeedsConvex(const ColliderProxy& p, const BodyProxy* owner) const;
    void RebuildCompound(BodyProxy& b);
    void AddBodyToWorld(BodyProxy& b);
    void PlaceBody(BodyProxy& b, const Vector3& position, const Quaternion& rotation);
    void CheckCollider(ColliderProxy& p);
    void Moved(ColliderProxy& p, const Pose& pose);
    bool RescaleInPlace(ColliderProxy& p, const Pose& pose);
    void CheckBody(BodyProxy& b);
    void PrepareBodies(float dt);
    void StepWheels(BodyProxy& b, float dt);
    void WriteBack();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    // What the per-step scan reads of a collider, in the order of colliders_
    // (same index).
    struct Watch {
        const Transform* transform = nullptr;
        ColliderProxy* proxy = nullptr;
        // The pose clock when the collider was last found where its
        // transforms put it; 0 after any change of its placement, so the
        // next scan looks at it again.
        uint64_t seen = 0;
    };
    void RefreshWatch(const ColliderProxy& p);

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    // Records of colliders that left, cleared, for the next ones to enable.
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;
    std::vector<Watch> watches_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    ContactTracker contacts_;
    Vector3 gravity_{0, -9.81f, 0};
    bool structureDirty_ = false;  // some collider or body waits for SyncStructure
    bool topologyDirty_ = false;   // which body owns which collider may have changed
};
