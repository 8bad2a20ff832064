/*
 * Runs the Bullet world and keeps it matched to the scene's Rigidbody and Collider components.
 * Changes to components mostly just raise dirty flags; SyncStructure then gives colliders their
 * place (static object, trigger, child of a body's compound, or wheel) and rebuilds the compounds
 * concerned. A fixed step first carries transforms into Bullet, then feeds forces, steps, writes
 * the poses of dynamic bodies back and finally sends contact events. `colliders_` and `watches_`
 * run in parallel, so a proxy's index must hold for both.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMath.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelModel.h"

using namespace BulletMath;
using Placement = ColliderProxy::Placement;

namespace {
// Broadphase groups. Statics never meet statics or stand-alone triggers;
// kinematic bodies meet neither statics nor each other; triggers never meet
// triggers.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kSensorGroup = 1 << 6;        // a trigger standing on its own
constexpr int kRidingSensorGroup = 1 << 7;  // a trigger carried by a body
constexpr int kAll = -1;

constexpr float kFarRay = 1e5f;           // m; longer rays stop here
constexpr float kFallbackInertia = 0.1f;  // kg·m² per kg (a 0.5 m ball), for bodies without solid colliders
constexpr float kMinInertia = 1e-6f;      // kg·m² per kg
// Colliders enabled at once before the world's lists grow (a level has a few hundred).
constexpr std::size_t kCollidersReserved = 2048;

// Bullet's default filter lets a pair through only when each side's mask contains the other's
// group. A static's mask still has the kinematic bit, for instance, but the kinematic mask lacks
// the static one, so that pair is dropped. The default case is the riding sensor.
int MaskOf(int group) {
    switch (group) {
        case kDynamicGroup: return kAll;
        case kKinematicGroup: return kAll ^ (kStaticGroup | kKinematicGroup);
        case kStaticGroup: return kAll ^ (kStaticGroup | kSensorGroup);
        case kSensorGroup: return kDynamicGroup | kKinematicGroup;
        default: return kDynamicGroup | kKinematicGroup | kStaticGroup;
    }
}

// Takes the item out of the list, moving the last one into its slot.
template <class T>
std::unique_ptr<T> SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    // Removing B from A, B, C, D puts D in slot 1 and sets its index to 1, so list order is not
    // kept. An item that is not in the slot it names leaves the list alone and gives null.
    const auto i = static_cast<std::size_t>(item->index);
    if (i >= list.size() || list[i].get() != item) return nullptr;
    std::unique_ptr<T> removed = std::move(list[i]);
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = static_cast<int>(i);
    }
    list.pop_back();
    return removed;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The mass a body presents to a push along `direction` at `arm` from its centre of mass.
float EffectiveMass(const btRigidBody& body, const btVector3& arm, const Vector3& direction) {
    // Computes 1 / (1/m + t · I⁻¹t) with t = arm × direction. A push through the centre of mass
    // has t = 0 and meets the full mass; one off the centre also turns the body and meets less. A
    // body with no inverse mass or inertia gives 0.
    const btVector3 d = ToBt(Vec3::Normalized(direction));
    const btVector3 turn = arm.cross(d);
    const float inverse = body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
    return inverse > 0 ? 1.0f / inverse : 0.0f;
}

float DragFactor(float drag, float dt) { return 1.0f / (1.0f + (drag > 0 ? drag : 0.0f) * dt); }

template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0 and -0 differ, which costs one needless move, while a NaN equals itself
    // and so does not count as a change on every scan.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Where a collider's shape sits in the frame of its pose.
Vector3 ShapeCentre(const ColliderProxy& p) {
    // The shape's offset is only rotated here, not scaled, unlike the centre, which passes through
    // the whole pose.
    return p.pose.TransformPoint(p.key.center) + p.pose.rotation * p.shape->offset;
}

// The diagonal of the inertia tensor of 1 kg spread over the colliders by
// volume, about `com` in the body's frame. Bullet takes a diagonal tensor,
// so the products of inertia of lopsided bodies are left out.
Vector3 UnitInertia(const std::vector<ColliderProxy*>& children, const Vector3& com, float totalVolume) {
    if (children.empty()) return Vector3(kFallbackInertia);
    glm::mat3 sum(0.0f);
    for (const ColliderProxy* p : children) {
        // Without volume to go by, the colliders share the kilogram equally.
        const float share = totalVolume > 0 ? p->shape->volume / totalVolume : 1.0f / static_cast<float>(children.size());
        btVector3 own;
        p->shape->shape->calculateLocalInertia(share, own);
        const glm::mat3 r = glm::mat3_cast(p->pose.rotation);
        // Turns the collider's own diagonal tensor from its axes into the body's.
        const glm::mat3 local = r * glm::mat3(glm::vec3(own.x(), 0, 0), glm::vec3(0, own.y(), 0), glm::vec3(0, 0, own.z())) *
                                glm::transpose(r);
        const Vector3 d = ShapeCentre(*p) - com;
        // Parallel axes: share * (|d|² I - d dᵀ).
        const glm::mat3 shift = share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        // Two equal colliders at x = 1 and x = -1 each shift by 0.5 · diag(0, 1, 1), adding 1
        // about y and z and nothing about x.
        sum += local + shift;
    }
    return {sum[0][0], sum[1][1], sum[2][2]};
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(ToBt(gravity_));
    // Statics sleep and are moved by hand, so Bullet need not refresh their boxes every step.
    world_->setForceUpdateAllAabbs(false);
    // The proxies are held by pointer, so a list that grows past this still leaves their addresses
    // valid.
    colliders_.reserve(kCollidersReserved);
    watches_.reserve(kCollidersReserved);
    spareColliders_.reserve(kCollidersReserved);
}

// Objects leave the Bullet world before they are freed, and the components lose their back
// pointers, since they may outlive the world. Bodies are freed before colliders because their
// compounds point at shapes the collider proxies own.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        world_->removeRigidBody(b->body.get());
        b->rigidbody->proxy_ = nullptr;
        b->rigidbody->world_ = nullptr;
    }
    for (auto& p : colliders_) {
        if (p->object) world_->removeCollisionObject(p->object.get());
        p->collider->proxy_ = nullptr;
        p->collider->world_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
}

// The bodies do not follow the world's gravity; PrepareBodies compares this value with the one
// each body has and passes it on at the next step.
void PhysicsWorld::gravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

int PhysicsWorld::bulletObjectCount() const { return world_->getNumCollisionObjects(); }

// ---------------------------------------------------------------- the step

// A ray cast puts what changed into Bullet at once. Done here for every
// frame, so a ray cast from outside the frame (a pilot between frames) finds
// nothing left to put in, and the next step runs the same whether or not one
// was cast.
void PhysicsWorld::Render() { SyncStructure(); }

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that a NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    SyncTransforms();
    PrepareBodies(dt);
    // With 0 substeps Bullet takes exactly one step of length dt and does no interpolation or
    // catching up.
    world_->stepSimulation(dt, 0, dt);
    // Transforms are written before the events go out, so callbacks see the poses of this step.
    // The manifolds are read in full before the first callback, which may change the world.
    WriteBack();
    contacts_.Collect(*dispatcher_);
    contacts_.Dispatch();
}

void PhysicsWorld::PrepareBodies(float dt) {
    for (auto& owned : bodies_) {
        BodyProxy& b = *owned;
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        b.preCenter = FromBt(body.getWorldTransform().getOrigin());
        // A kinematic body is driven by its transform, so forces queued for it are thrown away
        // instead of piling up until it turns dynamic.
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ = rb.pendingAngularAcceleration_ = Vec3::zero;
            b.preVelocity = b.preAngularVelocity = Vec3::zero;
            continue;
        }
        // Before the gravity below, as Bullet stores gravity as acceleration times the current
        // mass.
        RefreshMass(b);
        const Vector3 wantedGravity = rb.useGravity ? gravity_ : Vec3::zero;
        if (wantedGravity != b.gravityValue) {
            body.setGravity(ToBt(wantedGravity));
            b.gravityValue = wantedGravity;
        }
        // Drag acts on the old velocity only, and accelerations go straight into the velocity, so
        // mass plays no part. Forces and torques are left to Bullet, which divides by mass and
        // inertia during the step.
        Vector3 v = FromBt(body.getLinearVelocity()) * DragFactor(rb.drag, dt);
        Vector3 w = FromBt(body.getAngularVelocity()) * DragFactor(rb.angularDrag, dt);
        v += rb.pendingAcceleration_ * dt;
        w += rb.pendingAngularAcceleration_ * dt;
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        body.applyCentralForce(ToBt(rb.pendingForce_));
        body.applyTorque(ToBt(rb.pendingTorque_));
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ = rb.pendingAngularAcceleration_ = Vec3::zero;
        // Taken after drag and queued accelerations but before the forces, gravity and wheels of
        // this step take effect.
        b.preVelocity = v;
        b.preAngularVelocity = w;
        if (!b.wheels.empty()) StepWheels(b, dt);
    }
}

// Works in two passes: the first casts a ray for each wheel and counts those on the ground, the
// second solves the grounded ones. The count must be complete first because load and effective
// mass are divided by it.
void PhysicsWorld::StepWheels(BodyProxy& b, float dt) {
    btRigidBody& body = *b.body;
    const btTransform& bt = body.getWorldTransform();
    const Quaternion rot = FromBt(bt.getRotation());
    const Vector3 origin = FromBt(bt.getOrigin());
    // Bullet's origin is the centre of mass, so the object's own position lies back along the
    // rotated offset.
    const Vector3 objectPosition = origin - rot * b.centerOfMass;
    const Transform& frame = *b.rigidbody->transform;

    int grounded = 0;
    for (ColliderProxy* p : b.wheels) {
        auto& w = static_cast<WheelCollider&>(*p->collider);
        p->pose = Pose::InFrameOf(*w.transform, frame);
        w.top_ = objectPosition + rot * p->pose.TransformPoint(w.center());
        w.up_ = Vec3::Normalized(rot * (p->pose.rotation * Vec3::up));
        w.forward_ = Vec3::Normalized(rot * (p->pose.rotation * (Quat::AngleAxis(w.steerAngle, Vec3::up) * Vec3::forward)));
        const float reach = std::max(0.0f, w.suspensionDistance) + std::max(0.0f, w.radius);
        // Cleared before the tests, so a wheel without reach or without a hit counts as airborne
        // in the second pass.
        w.grounded_ = false;
        if (!(reach > 0)) continue;
        RayCaster ray(w.top_, -w.up_, reach, kAll, &body);
        ray.Cast(*world_);
        if (!ray.hasHit()) continue;
        w.grounded_ = true;
        w.hitDistance_ = ray.distance();
        w.groundPoint_ = w.top_ - w.up_ * w.hitDistance_;
        w.groundNormal_ = ray.normal();
        ++grounded;
    }

    // A 1200 kg body puts 300 kg on each of four grounded wheels, and 400 kg on each of three when
    // one lifts.
    const float sprungMass = grounded > 0 ? b.mass / static_cast<float>(grounded) : 0.0f;
    const float weight = b.rigidbody->useGravity ? Vec3::Magnitude(gravity_) : 0.0f;
    for (ColliderProxy* p : b.wheels) {
        auto& w = static_cast<WheelCollider&>(*p->collider);
        // Airborne wheels hang at full extension; their rpm and spin angle keep the last values.
        if (!w.grounded_) {
            w.compression_ = 0;
            w.extension_ = std::max(0.0f, w.suspensionDistance);
            continue;
        }
        WheelModel::Settings s;
        s.radius = w.radius;
        s.suspensionDistance = w.suspensionDistance;
        s.spring = w.spring;
        s.damper = w.damper;
        s.targetPosition = w.targetPosition;
        s.motorTorque = w.motorTorque;
        s.brakeTorque = w.brakeTorque;
        s.forwardFriction = w.forwardFriction;
        s.sidewaysFriction = w.sidewaysFriction;
        WheelModel::Input in;
        in.up = w.up_;
        in.forward = w.forward_;
        in.hitDistance = w.hitDistance_;
        in.hitPoint = w.groundPoint_;
        in.hitNormal = w.groundNormal_;
        // Measured from the centre of mass, as Bullet expects for both the velocity at a point and
        // the force applied there.
        const btVector3 arm = ToBt(w.groundPoint_ - origin);
        in.pointVelocity = FromBt(body.getVelocityInLocalPoint(arm));
        in.sprungMass = sprungMass;
        // The wheels push the body together, so each may count on its share only.
        const float share = 1.0f / static_cast<float>(grounded);
        // The wheel's forward direction laid into the ground plane, so drive and brake are judged
        // along the slope rather than into it.
        const Vector3 heading = Vec3::Normalized(Vec3::ProjectOnPlane(w.forward_, w.groundNormal_));
        in.massAlongUp = share * EffectiveMass(body, arm, w.up_);
        in.massAlongHeading = share * EffectiveMass(body, arm, heading);
        in.massAcross = share * EffectiveMass(body, arm, Vec3::Cross(w.groundNormal_, heading));
        in.gravity = weight;
        in.dt = dt;
        const WheelModel::Output out = WheelModel::Solve(s, in);
        // Forces only accumulate until the step and do not alter the velocity read above, so the
        // order of the wheels does not affect what the next one sees.
        body.applyForce(ToBt(out.force), arm);
        w.compression_ = out.compression;
        w.extension_ = std::max(0.0f, w.suspensionDistance) - out.compression;
        const float r = std::max(w.radius, 1e-3f);
        // At 10 m/s with a 0.5 m radius: 10 / 3.14 · 60, about 191 rpm, and about 22.9 degrees of
        // turn in 0.02 s. The radius floor keeps a zero radius from dividing by zero.
        w.rpm_ = out.forwardSpeed / (2.0f * Mathf::PI * r) * 60.0f;
        w.spinDegrees_ = std::fmod(w.spinDegrees_ + out.forwardSpeed / r * dt * Mathf::Rad2Deg, 360.0f);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        BodyProxy& b = *owned;
        btRigidBody& body = *b.body;
        // The pose of a kinematic body comes from the scene, so nothing is written back; its
        // velocities are cleared after the step as they were before it.
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Rigidbody& rb = *b.rigidbody;
        const btVector3 w = body.getAngularVelocity();
        const float speed = w.length();
        // A negative limit switches the clamp off. The rotation of this step is already done, so
        // the limit shows from the next one.
        if (rb.maxAngularVelocity >= 0 && speed > rb.maxAngularVelocity)
            body.setAngularVelocity(w * (rb.maxAngularVelocity / speed));
        const btTransform& t = body.getWorldTransform();
        const Quaternion q = Quat::Normalize(FromBt(t.getRotation()));
        Transform& tr = *rb.transform;
        tr.position(FromBt(t.getOrigin()) - q * b.centerOfMass);
        tr.rotation(q);
        // Remembers what the transform reads back, not what was written: a trip through the
        // parents may round, and CheckBody compares exactly and would take the difference for a
        // move made by the scene.
        if (tr.parent()) {
            const Pose now = Pose::World(tr);
            b.lastPosition = now.position;
            b.lastRotation = now.rotation;
        } else {
            b.lastPosition = tr.localPosition();
            b.lastRotation = tr.localRotation();
        }
    }
}

// ---------------------------------------------------------------- keeping Bullet in step with the scene

void PhysicsWorld::SyncStructure() {
    // The order matters: a change of topology marks colliders whose owner is now another, placing
    // them marks compounds, and only then are the compounds rebuilt, once per body however many
    // children changed.
    if (!structureDirty_) return;
    structureDirty_ = false;
    if (topologyDirty_) {
        topologyDirty_ = false;
        for (auto& p : colliders_)
            if (FindOwner(*p->collider) != p->body) p->dirty = true;
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->dirty) Place(*colliders_[i]);
    for (auto& b : bodies_)
        if (b->compoundDirty) RebuildCompound(*b);
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    // Hundreds of statics that never move, in levels' hierarchies: for those
    // the scan is a walk up the parents asking each when it last changed,
    // with each transform asked for a few entries ahead as they lie anywhere
    // in the heap. Only a collider whose transforms changed is looked at.
    constexpr std::size_t kAhead = 8;
    const std::size_t n = watches_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const auto* ahead = reinterpret_cast<const char*>(watches_[i + kAhead].transform);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Watch& w = watches_[i];
        // Zero means the watch was reset and must be looked at whatever the clock says.
        if (w.seen != 0 && w.transform->PoseUnchangedSince(w.seen)) continue;
        // Before the check: a change of placement it makes sets seen back to 0.
        w.seen = Transform::poseClock();
        CheckCollider(*w.proxy);
    }
    // The scan above only marks reparented, rescaled and shifted colliders, so they are placed
    // now. Bodies come last, since rebuilding a compound keeps the body at its Bullet position and
    // CheckBody then moves it to its transform.
    SyncStructure();
    for (auto& b : bodies_) CheckBody(*b);
}

void PhysicsWorld::CheckCollider(ColliderProxy& p) {
    const Transform& t = *p.transform;
    const Transform* parent = t.parent();
    // A new parent may mean a new owner, so the collider is placed from scratch by the next
    // SyncStructure instead of being moved here.
    if (parent != p.parent) {
        p.dirty = true;
        topologyDirty_ = structureDirty_ = true;
        return;
    }
    switch (p.placement) {
        case Placement::None:
        case Placement::Wheel: return;  // a wheel is read afresh by its body every step
        case Placement::Child: {
            // Relative to the body, so a body that moves as a whole leaves its children's poses,
            // and with them its compound, alone.
            const Pose pose = Pose::InFrameOf(t, *p.body->rigidbody->transform);
            if (!(pose == p.pose)) Moved(p, pose);
            return;
        }
        default: break;
    }
    // Without a parent the local values are the world pose, which saves computing one.
    if (!parent) {
        if (SameBits(t.localPosition(), p.pose.position) && SameBits(t.localRotation(), p.pose.rotation) &&
            SameBits(t.localScale(), p.pose.scale))
            return;
        Moved(p, Pose{t.localPosition(), t.localRotation(), t.localScale()});
        return;
    }
    const Pose pose = Pose::World(t);
    if (!(pose == p.pose)) Moved(p, pose);
}

void PhysicsWorld::Moved(ColliderProxy& p, const Pose& pose) {
    // The key holds the scale the shape was built for, so a difference means the shape no longer
    // fits, not merely that it sits elsewhere.
    if (pose.scale != p.key.scale) {
        if (RescaleInPlace(p, pose)) return;
        // The scale is built into the shape.
        p.dirty = true;
        structureDirty_ = true;
        return;
    }
    p.pose = pose;
    if (p.placement == Placement::Child) {
        p.body->compoundDirty = true;
        structureDirty_ = true;
    } else {
        PlaceObjectPose(p);
        // Needed after each move by hand, as the world is told not to refresh the boxes of
        // inactive objects.
        world_->updateSingleAabb(p.object.get());
        RefreshWatch(p);
    }
}

// A static or trigger keeps its Bullet object when its shape can take the
// new scale; a child's goes through its body's compound, rebuilt anyway.
bool PhysicsWorld::RescaleInPlace(ColliderProxy& p, const Pose& pose) {
    if (p.placement != Placement::Static && p.placement != Placement::Trigger) return false;
    // Works on a copy, so the proxy keeps its old key and pose when the shape refuses and Moved
    // falls back to a full placement.
    ShapeKey key = p.key;
    key.scale = pose.scale;
    if (!p.collider->Rescale(*p.shape, key)) return false;
    p.key = key;
    p.pose = pose;
    PlaceObjectPose(p);
    world_->updateSingleAabb(p.object.get());
    RefreshWatch(p);
    return true;
}

// Makes the next SyncTransforms check this collider once more. The proxy must still be at its
// index in both lists.
void PhysicsWorld::RefreshWatch(const ColliderProxy& p) { watches_[static_cast<std::size_t>(p.index)].seen = 0; }

void PhysicsWorld::CheckBody(BodyProxy& b) {
    const Transform& t = *b.rigidbody->transform;
    const Pose now = t.parent() ? Pose::World(t) : Pose{t.localPosition(), t.localRotation(), t.localScale()};
    // The last pose was stored by WriteBack or a placement, so a difference means the scene moved
    // the object. The body is then teleported and keeps its velocities.
    if (now.position == b.lastPosition && now.rotation == b.lastRotation) return;
    PlaceBody(b, now.position, now.rotation);
    b.lastPosition = now.position;
    b.lastRotation = now.rotation;
}

bool PhysicsWorld::NeedsConvex(const ColliderProxy& p, const BodyProxy* owner) const {
    // Triggers stay outside the compound and so may remain concave, even under a body. It makes no
    // difference whether the owner is kinematic.
    return owner && !p.collider->isTrigger();
}

BodyProxy* PhysicsWorld::FindOwner(const Collider& c) const {
    // Starts at the collider's own object and climbs, so the nearest Rigidbody wins. One without a
    // proxy is not in the world and is passed over in favour of one further up.
    for (const Transform* t = c.transform; t; t = t->parent())
        for (const auto& component : t->gameObject->components())
            if (auto* rb = TypeCast<Rigidbody, Component>::Of(component.get()); rb && rb->proxy_) return rb->proxy_;
    return nullptr;
}

void PhysicsWorld::Place(ColliderProxy& p) {
    PlaceIn(p);
    RefreshWatch(p);
}

void PhysicsWorld::PlaceIn(ColliderProxy& p) {
    Collider& c = *p.collider;
    BodyProxy* owner = FindOwner(c);
    // Must come before the body and shape are replaced: it takes the proxy out of the old owner's
    // lists, and Bullet still points at the old shape.
    if (p.placement != Placement::None) Unplace(p);
    p.dirty = false;
    p.parent = c.transform->parent();
    p.body = owner;
    if (c.isWheel()) {
        if (!owner) return;  // a wheel without a body has nothing to carry
        p.placement = Placement::Wheel;
        owner->wheels.push_back(&p);
        return;
    }
    const bool trigger = c.isTrigger();
    const bool child = owner && !trigger;
    p.pose = child ? Pose::InFrameOf(*c.transform, *owner->rigidbody->transform) : Pose::World(*c.transform);
    ShapeKey key;
    key.scale = p.pose.scale;
    key.convex = NeedsConvex(p, owner);
    key.version = c.shapeVersion_;
    c.DescribeShape(key);
    // An equal key reuses the shape, including one kept from before the collider was removed. A
    // build that gave null is tried again at each placement.
    if (!p.shape || !(key == p.key)) p.shape = c.BuildShape(key);
    // Kept even without a shape, so that a later change of the fields is noticed.
    p.key = key;
    if (!p.shape) return;
    if (child) {
        p.placement = Placement::Child;
        owner->children.push_back(&p);
        owner->compoundDirty = true;
        return;
    }
    PlaceObject(p, owner, trigger);
}

void PhysicsWorld::PlaceObject(ColliderProxy& p, BodyProxy* owner, bool trigger) {
    p.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *p.object;
    object.setCollisionShape(p.shape->shape.get());
    // Cast to the base first, because a void pointer has to be read back as the very type it was
    // stored from.
    object.setUserPointer(static_cast<CollisionOwner*>(&p));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    PlaceObjectPose(p);
    const int group = trigger ? (owner ? kRidingSensorGroup : kSensorGroup) : kStaticGroup;
    world_->addCollisionObject(&object, group, MaskOf(group));
    // Only triggers get here with an owner, as solid colliders under a body become children. The
    // carrying body is ignored, so its own trigger does not report it.
    if (owner) {
        // A trigger riding a body must see the static world, which sleeps, so it stays awake itself.
        object.setIgnoreCollisionCheck(owner->body.get(), true);
        object.forceActivationState(DISABLE_DEACTIVATION);
        owner->triggers.push_back(&p);
    } else {
        // Bullet skips pairs of two inactive objects, so a sleeping object is tested only against
        // awake ones.
        object.forceActivationState(ISLAND_SLEEPING);
    }
    p.placement = trigger ? Placement::Trigger : Placement::Static;
}

void PhysicsWorld::PlaceObjectPose(ColliderProxy& p) {
    // A Bullet transform carries no scale; that is already in the shape.
    const btTransform t = ToBt(ShapeCentre(p), p.pose.rotation);
    p.object->setWorldTransform(t);
    p.object->setInterpolationWorldTransform(t);
}

void PhysicsWorld::Unplace(ColliderProxy& p) {
    BodyProxy* b = p.body;
    switch (p.placement) {
        case Placement::Static:
        case Placement::Trigger:
            world_->removeCollisionObject(p.object.get());
            p.object.reset();
            if (b) Erase(b->triggers, &p);
            break;
        case Placement::Child:
            // Erased first, so that the rebuild no longer finds this collider among the children.
            // The proxy keeps its shape for the next placement.
            Erase(b->children, &p);
            RebuildCompound(*b);  // the compound must let go of this collider's shape now
            break;
        case Placement::Wheel: Erase(b->wheels, &p); break;
        case Placement::None: break;
    }
    p.placement = Placement::None;
    p.body = nullptr;
    RefreshWatch(p);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::RebuildCompound(BodyProxy& b) {
    btCompoundShape& compound = *b.compound;
    // From the back, since Bullet fills a removed slot with the last child.
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);

    const Rigidbody& rb = *b.rigidbody;
    Vector3 weighted(0, 0, 0);
    float volume = 0;
    for (const ColliderProxy* p : b.children) {
        weighted += ShapeCentre(*p) * p->shape->volume;
        volume += p->shape->volume;
    }
    // Volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3, so the children sit at -3 and 1 in the
    // compound, whose origin has to be the centre of mass.
    const Vector3 com = rb.customCenterOfMass_ ? rb.centerOfMass_ : (volume > 0 ? weighted / volume : Vec3::zero);
    for (const ColliderProxy* p : b.children)
        compound.addChildShape(ToBt(ShapeCentre(*p) - com, p->pose.rotation), p->shape->shape.get());

    // Bullet reads a zero inertia as one that cannot turn about that axis, hence the floor.
    b.unitInertia = glm::max(UnitInertia(b.children, com, volume), Vector3(kMinInertia));

    // The object stays where it is while its centre of mass moves under it.
    const btTransform& t = b.body->getWorldTransform();
    const Quaternion rot = FromBt(t.getRotation());
    // Uses the old centre of mass, so it must be worked out before the new one is stored.
    const Vector3 objectPosition = FromBt(t.getOrigin()) - rot * b.centerOfMass;
    b.centerOfMass = com;
    b.compoundDirty = false;
    PlaceBody(b, objectPosition, rot);
    // Makes the comparison in RefreshMass fail, so the new inertia reaches Bullet even when the
    // mass is the same.
    b.mass = -1;
    RefreshMass(b);
}

void PhysicsWorld::RefreshMass(BodyProxy& b) {
    if (b.kinematic) return;
    const float m = b.rigidbody->safeMass();
    if (m == b.mass) return;
    b.mass = m;
    // The stored inertia is per kilogram, so a change of mass needs only a multiplication and no
    // walk over the colliders.
    b.body->setMassProps(m, ToBt(b.unitInertia * m));
    b.body->updateInertiaTensor();
    // Bullet keeps gravity as a force, so it follows the mass.
    b.body->setGravity(ToBt(b.gravityValue));
}

void PhysicsWorld::PlaceBody(BodyProxy& b, const Vector3& position, const Quaternion& rotation) {
    const btTransform t = ToBt(position + rotation * b.centerOfMass, rotation);
    b.body->setWorldTransform(t);
    // Equal transforms give a kinematic body no velocity from being moved.
    b.body->setInterpolationWorldTransform(t);
    b.body->updateInertiaTensor();
    // A body being added is placed before it enters the world and has no broadphase entry yet.
    if (b.body->getBroadphaseHandle()) world_->updateSingleAabb(b.body.get());
}

// The body must be out of the world when this is called: Bullet takes the group and mask, and
// sorts static from moving bodies, at the moment of adding. Mass and flags are therefore set
// first.
void PhysicsWorld::AddBodyToWorld(BodyProxy& b) {
    btRigidBody& body = *b.body;
    b.kinematic = b.rigidbody->isKinematic_;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Mass 0 marks a body static; a kinematic one must stay out of that set.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        b.mass = 0;
    } else {
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        b.mass = -1;
        RefreshMass(b);
    }
    body.updateInertiaTensor();
    const int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
    world_->addRigidBody(&body, group, MaskOf(group));
    // Bodies never fall asleep, so forces and velocities set on them take effect without waking
    // them.
    body.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.rigidbody = &rb;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // No motion state is given; poses are read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(rb.safeMass(), nullptr, b.compound.get(),
                                                  btVector3(kFallbackInertia, kFallbackInertia, kFallbackInertia));
    // PrepareBodies applies drag itself, so Bullet's damping would slow the body twice.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<CollisionOwner*>(&b));
    // No gyroscopic term and no world gravity: each body's gravity is set per step from useGravity.
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    b.unitInertia = Vector3(kFallbackInertia);
    const Pose pose = Pose::World(*rb.transform);
    PlaceBody(b, pose.position, pose.rotation);
    b.lastPosition = pose.position;
    b.lastRotation = pose.rotation;
    AddBodyToWorld(b);
    // Takes up the velocities the component holds, such as those saved when it was last removed.
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    b.index = static_cast<int>(bodies_.size());
    rb.proxy_ = &b;
    rb.world_ = this;
    bodies_.push_back(std::move(owned));
    // Colliders at or below this object now have a new owner, found at the next SyncStructure.
    topologyDirty_ = structureDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // Read while the proxy is still attached, so that adding the body again can go on from these
    // velocities.
    rb.velocity_ = rb.velocity();
    rb.angularVelocity_ = rb.angularVelocity();
    btCompoundShape& compound = *b->compound;
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    // Frees a collider without Unplace, which would edit the list being walked and rebuild the
    // compound each time. Marked dirty, the collider is placed again by the next SyncStructure,
    // under a body further up or on its own.
    auto release = [this](ColliderProxy* p) {
        if (p->object) {
            world_->removeCollisionObject(p->object.get());
            p->object.reset();
        }
        p->placement = Placement::None;
        p->body = nullptr;
        p->dirty = true;
        RefreshWatch(*p);
    };
    for (ColliderProxy* p : b->children) release(p);
    for (ColliderProxy* p : b->wheels) release(p);
    for (ColliderProxy* p : b->triggers) release(p);
    world_->removeRigidBody(b->body.get());
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
    // The returned pointer is dropped here, which destroys the proxy with its body and compound,
    // so `b` must not be used after this line.
    SwapRemove(bodies_, b);
    topologyDirty_ = structureDirty_ = true;
}

void PhysicsWorld::KinematicChanged(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // Taken out and added again because the group and mask are fixed on entry. The colliders keep
    // their places, as their shapes do not depend on this flag. The body starts from rest in
    // either direction.
    world_->removeRigidBody(b->body.get());
    b->body->clearForces();
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ = rb.pendingAngularAcceleration_ = Vec3::zero;
    AddBodyToWorld(*b);
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsWorld::CenterOfMassChanged(Rigidbody& rb) {
    if (!rb.proxy_) return;
    rb.proxy_->compoundDirty = true;
    structureDirty_ = true;
}

// Moves the body at once instead of waiting for CheckBody, and stores the pose so that CheckBody
// does not repeat it.
void PhysicsWorld::MoveBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    const Pose now = Pose::World(*rb.transform);
    PlaceBody(*b, now.position, now.rotation);
    b->lastPosition = now.position;
    b->lastRotation = now.rotation;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Add(Collider& c) {
    if (c.proxy_) return;
    std::unique_ptr<ColliderProxy> p;
    if (spareColliders_.empty()) {
        p = std::make_unique<ColliderProxy>();
    } else {
        p = std::move(spareColliders_.back());
        spareColliders_.pop_back();
    }
    // A collider that was in the world before brings its old shape; PlaceIn compares the key and
    // rebuilds only if something changed meanwhile.
    if (c.keptShape_) {
        p->shape = std::move(c.keptShape_);
        p->key = c.keptKey_;
    }
    p->collider = &c;
    p->transform = c.transform;
    p->serial = c.handle().serial;
    p->index = static_cast<int>(colliders_.size());
    Watch w;
    w.transform = c.transform;
    w.proxy = p.get();
    // Pushed together with the proxy below, so both lists give this collider the same index.
    watches_.push_back(w);
    c.proxy_ = p.get();
    c.world_ = this;
    colliders_.push_back(std::move(p));
    structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // First, while the index still holds for both lists, since unplacing resets the watch.
    Unplace(*p);
    contacts_.Forget(p->serial);
    c.proxy_ = nullptr;
    c.world_ = nullptr;
    const auto i = static_cast<std::size_t>(p->index);
    watches_[i] = watches_.back();
    watches_.pop_back();
    std::unique_ptr<ColliderProxy> removed = SwapRemove(colliders_, p);  // moves the last proxy into slot i, as its watch
    if (!removed) return;
    // The collider keeps its shape, so being switched off and on again need not build it anew.
    c.keptShape_ = std::move(removed->shape);
    c.keptKey_ = removed->key;
    *removed = ColliderProxy{};
    spareColliders_.push_back(std::move(removed));
}

// Only marks, so several changes before the next sync cost one placement.
void PhysicsWorld::Changed(Collider& c) {
    if (!c.proxy_) return;
    c.proxy_->dirty = true;
    structureDirty_ = true;
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                           RaycastHit* hit) {
    // Brings in added and changed colliders but not moved transforms; those are seen after
    // SyncTransforms or the next step.
    SyncStructure();
    const float length = Vec3::Magnitude(direction);
    // The negated comparisons also catch NaN. An infinite maxDistance passes and is cut to kFarRay
    // below.
    if (!(maxDistance > 0) || !(length > 0) || !std::isfinite(length) || !ShapeMath::Finite(origin)) return false;
    // Unit length makes the distance come out in metres: direction (0, 0, 4) with a hit 3 m away
    // gives the point origin + (0, 0, 3).
    const Vector3 dir = direction / length;
    const float reach = std::min(maxDistance, kFarRay);
    RayCaster ray(origin, dir, reach, layerMask, nullptr);
    ray.Cast(*world_);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->distance = ray.distance();
        hit->point = origin + dir * hit->distance;
        hit->normal = ray.normal();
        hit->collider = ray.collider()->collider;
    }
    return true;
}
