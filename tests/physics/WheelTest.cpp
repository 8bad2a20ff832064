// Raycast wheels: an aeroplane stands on its gear and taxies.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "tests/physics/PhysicsScene.h"

namespace {

struct Aeroplane {
    Rigidbody* body;
    std::vector<WheelCollider*> wheels;  // left main, right main, tail
};

// A 300 kg fuselage on a tricycle-style gear (two main wheels ahead, one at
// the tail), standing over a runway whose top is at y = 0.
Aeroplane MakeAeroplane() {
    MakeBox("Runway", {0, -0.5f, 0}, {40, 1, 400});
    Aeroplane a;
    GameObject* plane = GameObject::Create("Aeroplane");
    plane->transform->position({0, 1.2f, 0});
    a.body = plane->AddComponent<Rigidbody>();
    a.body->mass = 300;
    plane->AddComponent<BoxCollider>()->size({1, 0.8f, 4});
    const Vector3 mounts[] = {{-1, -0.4f, 0.8f}, {1, -0.4f, 0.8f}, {0, -0.4f, -1.8f}};
    for (const Vector3& m : mounts) {
        GameObject* go = GameObject::Create("Wheel", plane->transform);
        go->transform->localPosition(m);
        auto* w = go->AddComponent<WheelCollider>();
        w->radius = 0.3f;
        w->suspensionDistance = 0.3f;
        w->spring = 30000;
        w->damper = 3000;
        a.wheels.push_back(w);
    }
    return a;
}

TEST(Wheels, AeroplaneStandsOnItsWheels) {
    Runtime rt;
    Aeroplane a = MakeAeroplane();
    Steps(150);
    const float height = a.body->transform->position().y;
    Steps(50);
    EXPECT_NEAR(a.body->transform->position().y, height, 1e-3f);
    EXPECT_LT(Vec3::Magnitude(a.body->velocity()), 0.01f);
    EXPECT_LT(Vec3::Magnitude(a.body->angularVelocity()), 0.01f);
    for (WheelCollider* w : a.wheels) {
        EXPECT_TRUE(w->isGrounded());
        // Near the target halfway along the travel; the wheels nearer the centre of mass carry more.
        EXPECT_NEAR(w->compression(), 0.15f, 0.03f);
    }
    // On the wheels, not on the fuselage.
    EXPECT_GT(a.body->GetComponent<BoxCollider>()->bounds().min().y, 0.1f);
    EXPECT_NEAR(a.body->transform->position().x, 0, 1e-3f);
    EXPECT_NEAR(a.body->transform->position().z, 0, 1e-3f);
    EXPECT_LT(Quat::Angle(a.body->transform->rotation(), Quat::identity), 0.5f);
}

TEST(Wheels, MotorTorqueRollsItForwardAndBrakesStopIt) {
    Runtime rt;
    Aeroplane a = MakeAeroplane();
    Steps(100);
    for (WheelCollider* w : a.wheels) w->motorTorque = 60;
    Steps(150);
    const Vector3 p = a.body->transform->position();
    EXPECT_GT(p.z, 1.0f);
    EXPECT_NEAR(p.x, 0, 0.05f);
    EXPECT_GT(a.body->velocity().z, 0.5f);
    EXPECT_GT(a.wheels[0]->rpm(), 0);
    for (WheelCollider* w : a.wheels) EXPECT_TRUE(w->isGrounded());

    for (WheelCollider* w : a.wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 2000;
    }
    Steps(150);
    EXPECT_LT(std::fabs(a.body->velocity().z), 0.01f);
}

TEST(Wheels, WheelsOffTheGroundCarryNothing) {
    Runtime rt;
    Aeroplane a = MakeAeroplane();
    a.body->transform->position({0, 20, 0});
    a.body->useGravity = false;
    Steps(5);
    for (WheelCollider* w : a.wheels) EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(a.body->velocity(), Vec3::zero);
}

}  // namespace
