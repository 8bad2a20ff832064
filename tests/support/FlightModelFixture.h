#pragma once
// An aeroplane in an otherwise empty world without gravity: a 1 kg body with
// a 1 m box, the flight model and a test pilot. Frames of 0.02 s run exactly
// one physics step each.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/AeroplaneController.h"
#include "tests/support/FlightFixture.h"
#include "tests/support/TestPilot.h"

class FlightModelFixture : public FlightFixture {
protected:
    static constexpr double kStep = 0.02;

    FlightModelFixture() {
        physics = &runtime.GetOrAddSystem<PhysicsWorld>();
        physics->gravity({0, 0, 0});
    }

    // The aeroplane at `position`, turned by `rotation`, moving at `velocity`;
    // `configure` runs before the components start.
    void BuildPlane(const Vector3& position = {0, 100, 0}, const Quaternion& rotation = Quat::identity,
                    const Vector3& velocity = {0, 0, 0}, const std::function<void()>& configure = {}) {
        runtime.BuildScene("flight", [&] {
            plane = GameObject::Create("Plane");
            plane->transform->position(position);
            plane->transform->rotation(rotation);
            body = plane->AddComponent<Rigidbody>();
            body->drag = 0;
            plane->AddComponent<BoxCollider>();
            controller = plane->AddComponent<AeroplaneController>();
            pilot = plane->AddComponent<TestPilot>();
            if (configure) configure();
        });
        body->velocity(velocity);
    }
    void Steps(int n) { runtime.RunFrames(n, kStep); }

    PhysicsWorld* physics = nullptr;
    GameObject* plane = nullptr;
    Rigidbody* body = nullptr;
    AeroplaneController* controller = nullptr;
    TestPilot* pilot = nullptr;
};
