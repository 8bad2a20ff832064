// The physics step of a level: one aeroplane (a compound of three boxes on
// three raycast wheels) taxiing in a circle on a runway among 300 static
// boxes and 100 trigger volumes, with one altitude ray cast per step. The
// same scene is stepped once through the engine's physics layer and once in
// plain Bullet doing the same work with the same numbers in the same order
// (the centre of mass and inertia of the parts, drag, the wheels' exact rays
// and pushes, the step, the cap on the angular speed, the pose read back,
// the manifolds read into entered pairs, the altitude ray), in the same run.
// BM_StepRatio fails unless both end in the same state.
//
// Goals: our step at most 1.3x the plain one (BM_StepRatio "ratio"), and no
// allocation in a steady step ("allocs/step": operator new plus Bullet's
// own allocator).
//
// BM_SwitchedObjects: what play does besides moving things, as a level
// does it: 40 static boxes and 20 trigger spheres switched off and on again
// (rings and pick-ups shown and hidden), and 10 trigger spheres swelling and
// shrinking every step (a pick-up's pop). Goal: no operator new ("new/frame");
// Bullet's own allocator, counted apart ("bullet/frame"), takes and gives back
// a collision object and its broadphase entry for each collider switched on.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btAlignedAllocator.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelModel.h"

// ---------------------------------------------------------------- allocation counting

// Bullet allocates through its own allocator, counted here; operator new is
// counted by bench/support.
namespace {
std::atomic<long> gBulletCount{0};

void* CountedBulletAlloc(size_t size) {
    gBulletCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedBulletFree(void* p) { std::free(p); }

// Before any Bullet object exists.
const bool bulletAllocatorInstalled = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree);
    return true;
}();

}  // namespace

// ---------------------------------------------------------------- the level

namespace {
constexpr float kDt = 0.02f;
constexpr int kWarmUpSteps = 250;
const Vector3 kGravity{0, -9.81f, 0};  // the engine's default
constexpr float kAngularDrag = 0.05f;
constexpr float kMaxAngularVelocity = 7;  // rad/s
constexpr float kWheelRadius = 0.3f;
constexpr float kSuspension = 0.3f;
constexpr float kSpring = 30000;
constexpr float kDamper = 3000;
constexpr int kSensorGroup = 1 << 6;  // the engine's group for a trigger on its own

struct Block {
    Vector3 position;
    Vector3 size;
};

struct WheelMount {
    Vector3 local;
    float motorTorque;
    float steerAngle;
};

struct Level {
    std::vector<Block> boxes;     // 300 static
    std::vector<Block> triggers;  // 100, a fifth of them on the aeroplane's circle
    Block runway{{0, -0.5f, 0}, {80, 1, 80}};
    Vector3 start{0, 1.0f, 0};
    float mass = 300;
    float drag = 0.5f;
    std::vector<Block> parts{{{0, 0, 0}, {1, 0.8f, 4}}, {{0, 0.2f, 0.3f}, {6, 0.1f, 1}}, {{0, 0.3f, -1.8f}, {2, 0.1f, 0.5f}}};
    std::vector<WheelMount> wheels{{{-1, -0.4f, 0.8f}, 60, 0}, {{1, -0.4f, 0.8f}, 60, 0}, {{0, -0.4f, -1.8f}, 0, -20}};

    Level() {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> unit(0, 1);
        auto ring = [&](float inner, float outer) {
            const float a = unit(rng) * 2 * Mathf::PI, r = inner + (outer - inner) * unit(rng);
            return Vector3(std::cos(a) * r, 0, std::sin(a) * r);
        };
        for (int i = 0; i < 300; ++i) {
            const float s = 2 + 4 * unit(rng);
            Vector3 p = ring(45, 190);
            p.y = s / 2;
            boxes.push_back({p, {s, s, s}});
        }
        // The tail wheel steers the aeroplane round a circle of about 7 m to the right of the start.
        for (int i = 0; i < 20; ++i) {
            const float a = static_cast<float>(i) / 20 * 2 * Mathf::PI;
            triggers.push_back({{7 - 7 * std::cos(a), 2, 7 * std::sin(a)}, {4, 4, 1}});
        }
        for (int i = 0; i < 80; ++i) {
            Vector3 p = ring(45, 190);
            p.y = 3;
            triggers.push_back({p, {6, 6, 2}});
        }
    }
};

const Level& TheLevel() {
    static const Level level;
    return level;
}

// ---------------------------------------------------------------- through the engine

// Counts the aeroplane's trigger entries, as the game's ring counter would.
class EntryCounter : public Behaviour {
public:
    long entries = 0;
    void OnTriggerEnter(Collider&) override { ++entries; }
};

class EngineScene {
public:
    EngineScene() {
        const Level& level = TheLevel();
        world_ = &runtime_.GetOrAddSystem<PhysicsWorld>();
        Box("Runway", level.runway, false);
        for (const Block& b : level.boxes) Box("Box", b, false);
        for (const Block& b : level.triggers) Box("Ring", b, true);
        GameObject* plane = GameObject::Create("Aeroplane");
        plane->layer = Physics::IgnoreRaycastLayer;
        plane->tag = "Player";
        plane->transform->position(level.start);
        body_ = plane->AddComponent<Rigidbody>();
        counter_ = plane->AddComponent<EntryCounter>();
        body_->mass = level.mass;
        body_->drag = level.drag;
        body_->angularDrag = kAngularDrag;
        body_->maxAngularVelocity = kMaxAngularVelocity;
        for (const Block& part : level.parts) {
            GameObject* go = GameObject::Create("Part", plane->transform);
            go->layer = Physics::IgnoreRaycastLayer;
            go->transform->localPosition(part.position);
            go->AddComponent<BoxCollider>()->size(part.size);
        }
        for (const WheelMount& m : level.wheels) {
            GameObject* go = GameObject::Create("Wheel", plane->transform);
            go->transform->localPosition(m.local);
            auto* w = go->AddComponent<WheelCollider>();
            w->radius = kWheelRadius;
            w->suspensionDistance = kSuspension;
            w->spring = kSpring;
            w->damper = kDamper;
            w->motorTorque = m.motorTorque;
            w->steerAngle = m.steerAngle;
        }
    }

    void Step() {
        world_->FixedStep(kDt);
        RaycastHit hit;
        if (Physics::Raycast(body_->position(), Vec3::down, hit, 1000)) altitude_ += hit.distance;
    }

    Vector3 position() const { return body_->position(); }
    Quaternion rotation() const { return body_->rotation(); }
    Vector3 velocity() const { return body_->velocity(); }
    long entries() const { return counter_->entries; }
    PhysicsWorld& world() { return *world_; }

private:
    void Box(const char* name, const Block& b, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform->position(b.position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size(b.size);
        box->isTrigger(trigger);
    }

    Runtime runtime_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    EntryCounter* counter_ = nullptr;
    double altitude_ = 0;
};

// ---------------------------------------------------------------- plain Bullet

// The engine's wheel and altitude rays: Bullet's broadphase finds the boxes
// a ray crosses, and each is intersected exactly in its own frame (Bullet's
// convex ray test is centimetres off on the runway). Triggers and one
// excluded object are passed through; the nearest hit is kept.
class ExactRay : public btBroadphaseRayCallback {
public:
    ExactRay(const Vector3& origin, const Vector3& direction, float reach, const btCollisionObject* excluded)
        : origin_(origin), direction_(direction), reach_(reach), excluded_(excluded), distance_(reach) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = reach;
    }

    void Cast(btCollisionWorld& world) {
        world.getBroadphase()->rayTest(BulletMath::ToBt(origin_), BulletMath::ToBt(origin_ + direction_ * reach_), *this);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == excluded_ || !object->hasContactResponse()) return true;
        const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());  // every static is a box
        const btTransform& pose = object->getWorldTransform();
        const btTransform inverse = pose.inverse();
        const Vector3 o = BulletMath::FromBt(inverse * BulletMath::ToBt(origin_));
        const Vector3 d = BulletMath::FromBt(inverse.getBasis() * BulletMath::ToBt(direction_));
        float t;
        Vector3 n;
        if (Box(o, d, BulletMath::FromBt(box->getHalfExtentsWithMargin()), t, n)) {
            if (!(t >= 0) || t > distance_ || (hit_ && t == distance_)) return true;
            distance_ = t;
            normal_ = Vec3::Normalized(BulletMath::FromBt(pose.getBasis() * BulletMath::ToBt(n)));
            hit_ = true;
        }
        return true;
    }

    bool hasHit() const { return hit_; }
    float distance() const { return distance_; }
    Vector3 normal() const { return normal_; }

private:
    // Nearest entry of the ray into the box of half extents h, from outside.
    static bool Box(const Vector3& o, const Vector3& d, const Vector3& h, float& t, Vector3& normal) {
        if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
        float tNear = -INFINITY, tFar = INFINITY;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(o[i]) > h[i]) return false;
                continue;
            }
            float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tNear) {
                tNear = t1;
                axis = i;
            }
            tFar = std::min(tFar, t2);
            if (tNear > tFar || tFar < 0) return false;
        }
        if (axis < 0 || tNear < 0) return false;
        t = tNear;
        normal = Vec3::zero;
        normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
        return true;
    }

    Vector3 origin_;
    Vector3 direction_;
    float reach_;
    const btCollisionObject* excluded_;
    bool hit_ = false;
    float distance_;
    Vector3 normal_{0, 0, 0};
};

// The same level in Bullet alone, doing what the engine's step does for it
// with the same numbers in the same order, so that both end in the same
// state: the aeroplane's compound about its centre of mass (the parts'
// volume-weighted centre) with the inertia of its parts, drag on both
// velocities, the three wheels' rays and pushes, the step, the cap on the
// angular speed, the pose read back, the manifolds read into entered pairs
// and the altitude ray.
class RawScene {
public:
    RawScene() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        const Level& level = TheLevel();
        world_.setGravity(BulletMath::ToBt(kGravity));
        world_.setForceUpdateAllAabbs(false);

        // Where the parts put the centre of mass, and their inertia about it.
        Vector3 weighted(0, 0, 0);
        float volume = 0;
        for (const Block& part : level.parts) {
            const Vector3 half = glm::abs(part.size) * 0.5f;
            shapes_.push_back(std::make_unique<btBoxShape>(BulletMath::ToBt(half)));
            volumes_.push_back(8.0f * half.x * half.y * half.z);
            weighted += part.position * volumes_.back();
            volume += volumes_.back();
        }
        com_ = weighted / volume;
        glm::mat3 inertia(0.0f);
        for (std::size_t i = 0; i < level.parts.size(); ++i) {
            const float share = volumes_[i] / volume;
            btVector3 own;
            shapes_[i]->calculateLocalInertia(share, own);
            const Vector3 d = level.parts[i].position - com_;
            inertia += glm::mat3(glm::vec3(own.x(), 0, 0), glm::vec3(0, own.y(), 0), glm::vec3(0, 0, own.z())) +
                       share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        }
        const Vector3 unitInertia = glm::max(Vector3(inertia[0][0], inertia[1][1], inertia[2][2]), Vector3(1e-6f));

        // The body goes into the world first and its boxes at the first
        // step, as the engine's do, so both broadphases fill alike.
        btRigidBody::btRigidBodyConstructionInfo info(level.mass, nullptr, &compound_,
                                                      BulletMath::ToBt(unitInertia * level.mass));
        body_ = std::make_unique<btRigidBody>(info);
        body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
        body_->setWorldTransform(BulletMath::ToBt(level.start, Quaternion(1, 0, 0, 0)));
        world_.addRigidBody(body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        body_->forceActivationState(DISABLE_DEACTIVATION);
        Static(level.runway, false);
        for (const Block& b : level.boxes) Static(b, false);
        for (const Block& b : level.triggers) Static(b, true);
        for (std::size_t i = 0; i < level.parts.size(); ++i)
            compound_.addChildShape(BulletMath::ToBt(level.parts[i].position - com_, Quaternion(1, 0, 0, 0)),
                                    shapes_[i].get());
        const btTransform placed = BulletMath::ToBt(level.start + com_, Quaternion(1, 0, 0, 0));
        body_->setWorldTransform(placed);
        body_->setInterpolationWorldTransform(placed);
        body_->updateInertiaTensor();
        world_.updateSingleAabb(body_.get());
        body_->setGravity(BulletMath::ToBt(kGravity));

        for (const WheelMount& m : level.wheels) {
            Wheel w;
            w.mount = m;
            w.settings.radius = kWheelRadius;
            w.settings.suspensionDistance = kSuspension;
            w.settings.spring = kSpring;
            w.settings.damper = kDamper;
            w.settings.motorTorque = m.motorTorque;
            wheels_.push_back(w);
        }
        triggers_.reserve(64);
        collisions_.reserve(64);
        previousTriggers_.reserve(64);
        previousCollisions_.reserve(64);
    }

    ~RawScene() {
        world_.removeRigidBody(body_.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        const Level& level = TheLevel();
        const float drag = 1.0f / (1.0f + level.drag * kDt);
        const float angularDrag = 1.0f / (1.0f + kAngularDrag * kDt);
        body_->setLinearVelocity(BulletMath::ToBt(BulletMath::FromBt(body_->getLinearVelocity()) * drag));
        body_->setAngularVelocity(BulletMath::ToBt(BulletMath::FromBt(body_->getAngularVelocity()) * angularDrag));
        Wheels();
        world_.stepSimulation(kDt, 0, kDt);
        const btVector3 w = body_->getAngularVelocity();
        const float speed = w.length();
        if (speed > kMaxAngularVelocity) body_->setAngularVelocity(w * (kMaxAngularVelocity / speed));
        const btTransform& t = body_->getWorldTransform();
        rotation_ = BulletMath::FromBt(t.getRotation());
        position_ = BulletMath::FromBt(t.getOrigin()) - rotation_ * com_;
        Contacts();
        ExactRay ray(position_, Vec3::down, 1000, body_.get());
        ray.Cast(world_);
        if (ray.hasHit()) altitude_ += ray.distance();
    }

    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    Vector3 velocity() const { return BulletMath::FromBt(body_->getLinearVelocity()); }
    long entries() const { return entries_; }

private:
    struct Wheel {
        WheelMount mount;
        WheelModel::Settings settings;
        bool grounded = false;
        float distance = 0;
        Vector3 top, up, forward, point, normal;
    };

    void Static(const Block& b, bool trigger) {
        shapes_.push_back(std::make_unique<btBoxShape>(BulletMath::ToBt(glm::abs(b.size) * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        const btTransform t = BulletMath::ToBt(b.position, Quaternion(1, 0, 0, 0));
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        const int group = trigger ? kSensorGroup : btBroadphaseProxy::StaticFilter;
        const int mask = trigger ? btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter
                                 : ~(btBroadphaseProxy::StaticFilter | kSensorGroup);
        world_.addCollisionObject(o.get(), group, mask);
        o->forceActivationState(ISLAND_SLEEPING);
        objects_.push_back(std::move(o));
    }

    // The mass the body presents to a push along `direction` at `arm`.
    static float EffectiveMass(const btRigidBody& body, const btVector3& arm, const Vector3& direction) {
        const btVector3 d = BulletMath::ToBt(Vec3::Normalized(direction));
        const btVector3 turn = arm.cross(d);
        const float inverse = body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
        return inverse > 0 ? 1.0f / inverse : 0.0f;
    }

    void Wheels() {
        const btTransform& bt = body_->getWorldTransform();
        const Quaternion rot = BulletMath::FromBt(bt.getRotation());
        const Vector3 origin = BulletMath::FromBt(bt.getOrigin());
        const Vector3 objectPosition = origin - rot * com_;
        int grounded = 0;
        for (Wheel& w : wheels_) {
            const Pose mount{w.mount.local, Quaternion(1, 0, 0, 0), Vector3(1, 1, 1)};
            w.top = objectPosition + rot * mount.TransformPoint(Vec3::zero);
            w.up = Vec3::Normalized(rot * (mount.rotation * Vec3::up));
            w.forward = Vec3::Normalized(rot * (mount.rotation * (Quat::AngleAxis(w.mount.steerAngle, Vec3::up) * Vec3::forward)));
            const float reach = std::max(0.0f, w.settings.suspensionDistance) + std::max(0.0f, w.settings.radius);
            w.grounded = false;
            ExactRay ray(w.top, -w.up, reach, body_.get());
            ray.Cast(world_);
            if (!ray.hasHit()) continue;
            w.grounded = true;
            w.distance = ray.distance();
            w.point = w.top - w.up * w.distance;
            w.normal = ray.normal();
            ++grounded;
        }
        const float sprungMass = grounded > 0 ? TheLevel().mass / static_cast<float>(grounded) : 0.0f;
        const float weight = Vec3::Magnitude(kGravity);
        for (Wheel& w : wheels_) {
            if (!w.grounded) continue;
            WheelModel::Input in;
            in.up = w.up;
            in.forward = w.forward;
            in.hitDistance = w.distance;
            in.hitPoint = w.point;
            in.hitNormal = w.normal;
            const btVector3 arm = BulletMath::ToBt(w.point - origin);
            in.pointVelocity = BulletMath::FromBt(body_->getVelocityInLocalPoint(arm));
            in.sprungMass = sprungMass;
            const float share = 1.0f / static_cast<float>(grounded);
            const Vector3 heading = Vec3::Normalized(Vec3::ProjectOnPlane(w.forward, w.normal));
            in.massAlongUp = share * EffectiveMass(*body_, arm, w.up);
            in.massAlongHeading = share * EffectiveMass(*body_, arm, heading);
            in.massAcross = share * EffectiveMass(*body_, arm, Vec3::Cross(w.normal, heading));
            in.gravity = weight;
            in.dt = kDt;
            const WheelModel::Output out = WheelModel::Solve(w.settings, in);
            body_->applyForce(BulletMath::ToBt(out.force), arm);
        }
    }

    // The engine's contact bookkeeping without receivers: pairs of a trigger
    // and what overlaps it, and pairs of solids, each keyed by the two
    // colliders (a compound child counts as its own); pairs new since the
    // last step are entries. The aeroplane hears its trigger entries.
    void Contacts() {
        triggers_.clear();
        collisions_.clear();
        const int n = dispatcher_.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const uint64_t ka = reinterpret_cast<uintptr_t>(a) + static_cast<uint64_t>(m->getContactPoint(0).m_index0);
            const uint64_t kb = reinterpret_cast<uintptr_t>(b) + static_cast<uint64_t>(m->getContactPoint(0).m_index1);
            const bool aTrigger = !a->hasContactResponse(), bTrigger = !b->hasContactResponse();
            if (aTrigger && bTrigger) continue;
            if (aTrigger || bTrigger) {
                bool overlap = false;
                for (int j = 0; j < m->getNumContacts(); ++j) overlap |= m->getContactPoint(j).getDistance() <= 0;
                if (!overlap) continue;
                triggers_.push_back(aTrigger ? ka * 31 + kb : kb * 31 + ka);
            } else {
                collisions_.push_back(std::min(ka, kb) * 31 + std::max(ka, kb));
            }
        }
        entries_ += static_cast<long>(Entered(triggers_, previousTriggers_));
        Entered(collisions_, previousCollisions_);
    }

    // Keys of `current` missing from `previous`; `previous` then takes them.
    static std::size_t Entered(std::vector<uint64_t>& current, std::vector<uint64_t>& previous) {
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        std::size_t j = 0, entered = 0;
        for (uint64_t key : current) {
            while (j < previous.size() && previous[j] < key) ++j;
            if (j == previous.size() || previous[j] != key) ++entered;
        }
        previous.swap(current);
        return entered;
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<float> volumes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btCompoundShape compound_{true, 0};
    std::unique_ptr<btRigidBody> body_;
    Vector3 com_{0, 0, 0};
    std::vector<Wheel> wheels_;
    std::vector<uint64_t> triggers_, collisions_, previousTriggers_, previousCollisions_;
    long entries_ = 0;
    Vector3 position_{0, 0, 0};
    Quaternion rotation_{1, 0, 0, 0};
    double altitude_ = 0;
};

template <class Scene>
void SteadyStep(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kWarmUpSteps; ++i) scene.Step();
    const long long newBefore = AllocationCounter::Count();
    const long bulletBefore = gBulletCount.load();
    for (auto _ : state) scene.Step();
    const double steps = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const double news = static_cast<double>(AllocationCounter::Count() - newBefore);
    const double bullets = static_cast<double>(gBulletCount.load() - bulletBefore);
    state.counters["allocs/step"] = (news + bullets) / steps;
    state.counters["new/step"] = news / steps;
    state.counters["bullet/step"] = bullets / steps;
    const Vector3 p = scene.position();
    state.counters["x"] = p.x;
    state.counters["z"] = p.z;
    state.counters["entries/1000steps"] =
        static_cast<double>(scene.entries()) * 1000 / (steps + kWarmUpSteps);
}

void BM_EngineStep(benchmark::State& state) { SteadyStep<EngineScene>(state); }

// The part of the step that keeps Bullet in step with the scene: looking
// at every collider's transform for moves.
void BM_EngineSyncTransforms(benchmark::State& state) {
    EngineScene scene;
    for (int i = 0; i < kWarmUpSteps; ++i) scene.Step();
    for (auto _ : state) scene.world().SyncTransforms();
}
void BM_RawBulletStep(benchmark::State& state) { SteadyStep<RawScene>(state); }

// How far apart the two scenes' aeroplanes are: position (m), rotation
// (the quaternions' largest component difference) and velocity (m/s).
struct Apart {
    float position, rotation, velocity;
    long entries;
    bool Within(float tolerance) const {
        return position <= tolerance && rotation <= tolerance && velocity <= tolerance && entries == 0;
    }
};

Apart Compare(const EngineScene& engine, const RawScene& raw) {
    const Quaternion a = engine.rotation(), b = raw.rotation();
    return {Vec3::Distance(engine.position(), raw.position()),
            std::max({std::fabs(a.w - b.w), std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)}),
            Vec3::Distance(engine.velocity(), raw.velocity()), std::labs(engine.entries() - raw.entries())};
}

// Both scenes alive, stepped in alternating batches so that both see the
// same machine load; the ratio is of the summed batch times. Both do the
// same steps, so they must end where the other does.
void BM_StepRatio(benchmark::State& state) {
    constexpr float kSameState = 1e-4f;  // m, m/s; the quaternions' components
    EngineScene engine;
    RawScene raw;
    for (int i = 0; i < kWarmUpSteps; ++i) {
        engine.Step();
        raw.Step();
    }
    if (!Compare(engine, raw).Within(kSameState)) {
        state.SkipWithError("the two scenes part during the warm-up: they do not do the same work");
        return;
    }
    constexpr int kBatch = 100;
    double engineSeconds = 0, rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) engine.Step();
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) raw.Step();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    state.counters["engine_us"] = engineSeconds / steps * 1e6;
    state.counters["raw_us"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = engineSeconds / rawSeconds;
    const Apart apart = Compare(engine, raw);
    state.counters["apart_m"] = apart.position;
    state.counters["x"] = engine.position().x;
    state.counters["z"] = engine.position().z;
    state.counters["entries"] = static_cast<double>(engine.entries());
    if (!apart.Within(kSameState)) state.SkipWithError("the two scenes end apart: they do not do the same work");
}

void BM_SwitchedObjects(benchmark::State& state) {
    Runtime rt;
    std::vector<GameObject*> switched, swelling;
    rt.BuildScene("switched", [&] {
        for (int i = 0; i < 40; ++i) {
            GameObject* box = GameObject::Create("Box");
            box->transform->position({static_cast<float>(i) * 3, 0, 0});
            box->AddComponent<BoxCollider>()->size({2, 2, 2});
            switched.push_back(box);
        }
        for (int i = 0; i < 30; ++i) {
            GameObject* ball = GameObject::Create("Pickup");
            ball->transform->position({static_cast<float>(i) * 3, 10, 0});
            auto* sphere = ball->AddComponent<SphereCollider>();
            sphere->radius(1);
            sphere->isTrigger(true);
            (i < 20 ? switched : swelling).push_back(ball);
        }
    });
    int frame = 0;
    auto play = [&] {
        ++frame;
        const bool shown = frame % 2 == 0;
        for (GameObject* go : switched) go->SetActive(shown);
        const float scale = 1.0f + 0.5f * std::sin(static_cast<float>(frame) * 0.3f);
        for (GameObject* go : swelling) go->transform->localScale(Vector3(scale));
        rt.RunFrames(1, kDt);  // one fixed step a frame
    };
    for (int i = 0; i < 120; ++i) play();
    const long long newBefore = AllocationCounter::Count();
    const long bulletBefore = gBulletCount.load();
    for (auto _ : state) play();
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["new/frame"] = static_cast<double>(AllocationCounter::Count() - newBefore) / frames;
    state.counters["bullet/frame"] = static_cast<double>(gBulletCount.load() - bulletBefore) / frames;
}
}  // namespace

BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSyncTransforms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SwitchedObjects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
