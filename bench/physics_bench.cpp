// The physics step of a level: one aeroplane (a compound of three boxes on
// three raycast wheels) taxiing in a circle on a runway among 300 static
// boxes and 100 trigger volumes, with one altitude ray cast per step. The
// same scene is stepped once through the engine's physics layer and once in
// plain Bullet doing the same work (drag, wheel rays and forces, the step,
// writing the pose back, reading the manifolds into entered pairs, the
// ray), in the same run.
//
// Goals: our step at most 1.3x the plain one (BM_StepRatio "ratio"), and no
// allocation in a steady step ("allocs/step": operator new plus Bullet's
// own allocator).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAlignedAllocator.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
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
            w->radius = 0.3f;
            w->suspensionDistance = 0.3f;
            w->spring = 30000;
            w->damper = 3000;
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

class RawScene {
public:
    // Bullet's default ray test is tens of centimetres off on the runway, so
    // by default the wheels use its GJK ray test (about 1 cm off).
    explicit RawScene(bool preciseRays = true)
        : preciseRays_(preciseRays), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        const Level& level = TheLevel();
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        Static(level.runway, false);
        for (const Block& b : level.boxes) Static(b, false);
        for (const Block& b : level.triggers) Static(b, true);

        for (const Block& part : level.parts) {
            shapes_.push_back(std::make_unique<btBoxShape>(BulletMath::ToBt(part.size * 0.5f)));
            btTransform t(btQuaternion::getIdentity(), BulletMath::ToBt(part.position));
            compound_.addChildShape(t, shapes_.back().get());
        }
        btVector3 inertia;
        compound_.calculateLocalInertia(level.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(level.mass, nullptr, &compound_, inertia);
        body_ = std::make_unique<btRigidBody>(info);
        body_->setWorldTransform(btTransform(btQuaternion::getIdentity(), BulletMath::ToBt(level.start)));
        body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, -9.81f, 0));
        world_.addRigidBody(body_.get());
        body_->forceActivationState(DISABLE_DEACTIVATION);
        for (const WheelMount& m : level.wheels) {
            WheelModel::Settings s;
            s.radius = 0.3f;
            s.suspensionDistance = 0.3f;
            s.spring = 30000;
            s.damper = 3000;
            s.motorTorque = m.motorTorque;
            Wheel w;
            w.mount = m;
            w.settings = s;
            wheels_.push_back(w);
        }
        pairs_.reserve(64);
        previous_.reserve(64);
    }

    ~RawScene() {
        world_.removeRigidBody(body_.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        const Level& level = TheLevel();
        btVector3 v = body_->getLinearVelocity() * (1.0f / (1.0f + level.drag * kDt));
        btVector3 w = body_->getAngularVelocity() * (1.0f / (1.0f + 0.05f * kDt));
        body_->setLinearVelocity(v);
        body_->setAngularVelocity(w);
        Wheels();
        world_.stepSimulation(kDt, 0, kDt);
        const btTransform& t = body_->getWorldTransform();
        position_ = BulletMath::FromBt(t.getOrigin());
        rotation_ = BulletMath::FromBt(t.getRotation());
        Contacts();
        const btVector3 from = t.getOrigin(), to = from - btVector3(0, 1000, 0);
        Closest ray(body_.get(), preciseRays_);
        world_.rayTest(from, to, ray);
        if (ray.hasHit()) altitude_ += ray.m_closestHitFraction * 1000;
    }

    Vector3 position() const { return position_; }
    long entries() const { return entries_; }

private:
    struct Wheel {
        WheelMount mount;
        WheelModel::Settings settings;
        bool grounded = false;
        float distance = 0;
        btVector3 top, up, forward, point, normal;
    };

    class Closest : public btCollisionWorld::ClosestRayResultCallback {
    public:
        Closest(const btCollisionObject* excluded, bool precise)
            : ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), excluded_(excluded) {
            if (precise) m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != excluded_ && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
        }

    private:
        const btCollisionObject* excluded_;
    };

    void Static(const Block& b, bool trigger) {
        shapes_.push_back(std::make_unique<btBoxShape>(BulletMath::ToBt(b.size * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), BulletMath::ToBt(b.position)));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        const int group = trigger ? (1 << 6) : btBroadphaseProxy::StaticFilter;
        const int mask = trigger ? btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter
                                 : ~(btBroadphaseProxy::StaticFilter | (1 << 6));
        world_.addCollisionObject(o.get(), group, mask);
        o->forceActivationState(ISLAND_SLEEPING);
        objects_.push_back(std::move(o));
    }

    static float EffectiveMass(const btRigidBody& body, const btVector3& arm, const btVector3& d) {
        const btVector3 turn = arm.cross(d);
        return 1.0f / (body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn));
    }

    void Wheels() {
        const btTransform& t = body_->getWorldTransform();
        int grounded = 0;
        for (Wheel& w : wheels_) {
            w.top = t * BulletMath::ToBt(w.mount.local);
            w.up = t.getBasis() * btVector3(0, 1, 0);
            w.forward = t.getBasis() * BulletMath::ToBt(Quat::AngleAxis(w.mount.steerAngle, Vec3::up) * Vec3::forward);
            const float reach = w.settings.suspensionDistance + w.settings.radius;
            Closest ray(body_.get(), preciseRays_);
            const btVector3 end = w.top - w.up * reach;
            world_.rayTest(w.top, end, ray);
            w.grounded = ray.hasHit();
            if (!w.grounded) continue;
            w.distance = ray.m_closestHitFraction * reach;
            w.point = w.top - w.up * w.distance;
            w.normal = ray.m_hitNormalWorld.normalized();
            ++grounded;
        }
        for (Wheel& w : wheels_) {
            if (!w.grounded) continue;
            const btVector3 arm = w.point - t.getOrigin();
            WheelModel::Input in;
            in.up = BulletMath::FromBt(w.up);
            in.forward = BulletMath::FromBt(w.forward);
            in.hitDistance = w.distance;
            in.hitPoint = BulletMath::FromBt(w.point);
            in.hitNormal = BulletMath::FromBt(w.normal);
            in.pointVelocity = BulletMath::FromBt(body_->getVelocityInLocalPoint(arm));
            in.sprungMass = TheLevel().mass / static_cast<float>(grounded);
            const float share = 1.0f / static_cast<float>(grounded);
            const btVector3 heading = (w.forward - w.normal * w.forward.dot(w.normal)).normalized();
            in.massAlongUp = share * EffectiveMass(*body_, arm, w.up);
            in.massAlongHeading = share * EffectiveMass(*body_, arm, heading);
            in.massAcross = share * EffectiveMass(*body_, arm, w.normal.cross(heading).normalized());
            in.gravity = 9.81f;
            in.dt = kDt;
            const WheelModel::Output out = WheelModel::Solve(w.settings, in);
            body_->applyForce(BulletMath::ToBt(out.force), arm);
        }
    }

    // The same bookkeeping as the engine's contact tracker, without receivers.
    void Contacts() {
        pairs_.clear();
        const int n = dispatcher_.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
            if (trigger) {
                bool overlap = false;
                for (int j = 0; j < m->getNumContacts(); ++j) overlap |= m->getContactPoint(j).getDistance() <= 0;
                if (!overlap) continue;
            }
            const uint64_t ka = reinterpret_cast<uintptr_t>(a) + static_cast<uint64_t>(m->getContactPoint(0).m_index0);
            const uint64_t kb = reinterpret_cast<uintptr_t>(b) + static_cast<uint64_t>(m->getContactPoint(0).m_index1);
            pairs_.push_back(ka * 31 + kb);
        }
        std::sort(pairs_.begin(), pairs_.end());
        std::size_t j = 0;
        for (uint64_t key : pairs_) {
            while (j < previous_.size() && previous_[j] < key) ++j;
            if (j == previous_.size() || previous_[j] != key) ++entries_;
        }
        previous_.swap(pairs_);
    }

    bool preciseRays_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btCompoundShape compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Wheel> wheels_;
    std::vector<uint64_t> pairs_, previous_;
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

// Both scenes alive, stepped in alternating batches so that both see the
// same machine load; the ratio is of the summed batch times. Argument: 1 for
// the plain scene's GJK ray test, 0 for Bullet's default one.
void BM_StepRatio(benchmark::State& state) {
    EngineScene engine;
    RawScene raw(state.range(0) != 0);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        engine.Step();
        raw.Step();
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
}
}  // namespace

BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSyncTransforms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->ArgName("preciseRays")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
