// Collision events: both sides hear of a new contact, with the speed it
// was made at, the other collider and the contact points.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/physics/ContactRecorder.h"
#include "tests/physics/PhysicsScene.h"

namespace {

// Each test builds a small scene inside its own Runtime, hangs ContactRecorders on the objects,
// sets velocities and then lets Steps run the physics. The recorders copy each Collision they
// receive, so the checks read the logs after the stepping is over. The Runtime has to come first,
// because Steps works on the current one. Between them the tests fix the sign of the relative
// velocity, the one event per contact, and which object hears of a child collider's hit.
constexpr float kCrashSpeed = 10;  // m/s, as the flight model might use

TEST(Collision, ReportsTheSpeedOfImpactJustAboveAndBelowAThreshold) {
    // The first two speeds lie 0.05 either side of the threshold, far more than the 1e-4 allowed
    // on the reported speed, so the comparison with kCrashSpeed cannot tip over by rounding.
    const float speeds[] = {kCrashSpeed - 0.05f, kCrashSpeed + 0.05f, 2.0f, 30.0f};
    for (float speed : speeds) {
        Runtime rt;
        GameObject* wall = MakeBox("Wall", {0, 0, 5}, {10, 10, 1});
        auto* wallLog = wall->AddComponent<ContactRecorder>();
        Rigidbody* plane = MakeBall("Plane", {0, 0, 0}, 0.5f);
        auto* planeLog = plane->gameObject->AddComponent<ContactRecorder>();
        plane->velocity({0, 0, speed});
        // The gap is 4 m, from the ball's front at z = 0.5 to the wall's face at z = 4.5. The
        // slowest case, 2 m/s, needs 2 s or 100 steps, so 150 leave room for it.
        Steps(150);
        ASSERT_EQ(planeLog->collisions.size(), 1u) << speed;
        const Collision& c = planeLog->collisions[0];
        EXPECT_NEAR(Vec3::Magnitude(c.relativeVelocity), speed, 1e-4f) << speed;
        EXPECT_EQ(Vec3::Magnitude(c.relativeVelocity) > kCrashSpeed, speed > kCrashSpeed);
        // The other body's velocity relative to this one: the wall comes at the plane.
        EXPECT_NEAR(c.relativeVelocity.z, -speed, 1e-4f);
        EXPECT_EQ(c.collider, wall->GetComponent<BoxCollider>());
        EXPECT_EQ(c.gameObject, wall);
        // The wall has a collider but no Rigidbody, so the body field is null while collider and
        // gameObject are still filled in.
        EXPECT_EQ(c.rigidbody, nullptr);
        ASSERT_GT(c.contactCount(), 0);
        // Midway between the surfaces, which overlap by up to one step of travel.
        EXPECT_NEAR(c.contacts[0].point.z, 4.5f, speed * kStep / 2 + 0.01f);
        EXPECT_NEAR(c.contacts[0].normal.z, -1, 1e-3f);  // from the wall towards the plane
        EXPECT_GT(-c.impulse.z, 0.0f);

        ASSERT_EQ(wallLog->collisions.size(), 1u);
        const Collision& w = wallLog->collisions[0];
        EXPECT_NEAR(w.relativeVelocity.z, speed, 1e-4f);
        EXPECT_EQ(w.gameObject, plane->gameObject);
        EXPECT_EQ(w.rigidbody, plane);
        EXPECT_NEAR(w.contacts[0].normal.z, 1, 1e-3f);
    }
}

TEST(Collision, RestingContactIsOneEnter) {
    Runtime rt;
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = MakeBall("Ball", {0, 1, 0}, 0.5f, 1, true);
    auto* log = ball->gameObject->AddComponent<ContactRecorder>();
    // The ball falls 0.5 m in about 16 steps; the rest of the 4 s is spent lying on the ground,
    // which must add no further event.
    Steps(200);
    EXPECT_EQ(log->collisions.size(), 1u);
}

TEST(Collision, TwoBodiesReportEachOther) {
    Runtime rt;
    Rigidbody* a = MakeBall("A", {0, 0, 0}, 0.5f);
    Rigidbody* b = MakeBall("B", {0, 0, 3}, 0.5f);
    auto* logA = a->gameObject->AddComponent<ContactRecorder>();
    auto* logB = b->gameObject->AddComponent<ContactRecorder>();
    a->velocity({0, 0, 4});
    b->velocity({0, 0, -2});
    Steps(50);
    ASSERT_EQ(logA->collisions.size(), 1u);
    ASSERT_EQ(logB->collisions.size(), 1u);
    // Other minus own: -2 - 4 = -6 for A, and 4 - (-2) = 6 for B.
    EXPECT_NEAR(logA->collisions[0].relativeVelocity.z, -6, 1e-3f);
    EXPECT_NEAR(logB->collisions[0].relativeVelocity.z, 6, 1e-3f);
    EXPECT_EQ(logA->collisions[0].rigidbody, b);
    EXPECT_EQ(logB->collisions[0].rigidbody, a);
}

TEST(Collision, ChildColliderReportsToItsBodyObjectAndNamesItself) {
    Runtime rt;
    GameObject* wall = MakeBox("Wall", {0, 0, 5}, {10, 10, 1});
    auto* wallLog = wall->AddComponent<ContactRecorder>();
    GameObject* plane = GameObject::Create("Plane");
    auto* rb = plane->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* planeLog = plane->AddComponent<ContactRecorder>();
    GameObject* nose = GameObject::Create("Nose", plane->transform);
    nose->transform->localPosition({0, 0, 1});
    auto* noseCollider = nose->AddComponent<SphereCollider>();
    noseCollider->radius(0.25f);
    auto* noseLog = nose->AddComponent<ContactRecorder>();
    rb->velocity({0, 0, 8});
    Steps(50);
    ASSERT_EQ(planeLog->collisions.size(), 1u);
    EXPECT_EQ(planeLog->collisions[0].contacts[0].thisCollider, noseCollider);
    // The nose has no Rigidbody of its own, so the event goes to the object that carries the body,
    // and a recorder on the child stays empty.
    EXPECT_TRUE(noseLog->collisions.empty());
    ASSERT_EQ(wallLog->collisions.size(), 1u);
    EXPECT_EQ(wallLog->collisions[0].collider, noseCollider);
    EXPECT_EQ(wallLog->collisions[0].gameObject, plane);
}

TEST(Collision, NoEventAfterTheObjectIsDeactivated) {
    Runtime rt;
    GameObject* wall = MakeBox("Wall", {0, 0, 5}, {10, 10, 1});
    auto* wallLog = wall->AddComponent<ContactRecorder>();
    Rigidbody* plane = MakeBall("Plane", {0, 0, 0}, 0.5f);
    plane->velocity({0, 0, 8});
    wall->SetActive(false);
    // 100 steps at 8 m/s carry the ball to z = 16, right through where the wall stood, so an
    // unchanged speed shows that nothing was met.
    Steps(100);
    EXPECT_TRUE(wallLog->collisions.empty());
    EXPECT_FLOAT_EQ(plane->velocity().z, 8);
}

}  // namespace
