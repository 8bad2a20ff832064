// Rigid body motion: gravity and resting contact, the force modes, drag,
// kinematic bodies and transforms moved by code.

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/RaycastHit.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/LogCapture.h"

namespace {

// Pushes its body with the same force every fixed step.
class Thruster : public Behaviour {
public:
    // Zero by default, so a Thruster pushes nothing until its test fills in the force.
    Vector3 force{0, 0, 0};
    ForceMode mode = ForceMode::Force;
    // A continuous force counts for one step, so it is added anew in each fixed step to act like a
    // steady engine.
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
};

TEST(Rigidbody, DroppedBallComesToRestOnABox) {
    Runtime rt;
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = MakeBall("Ball", {0, 3, 0}, 0.5f, 1, true);
    // The 2.5 m fall takes about 0.7 s of these 3 s; the rest is for any bounce to die away. At
    // rest the centre is one radius, 0.5, above the box's top at y = 0.
    Steps(150);
    EXPECT_NEAR(ball->transform->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->transform->position().x, 0.0f, 1e-3f);
    EXPECT_LT(Vec3::Magnitude(ball->velocity()), 0.05f);
}

TEST(Rigidbody, FallsFreelyUnderGravity) {
    Runtime rt;
    // The mass of 3 kg must not show in the result, as gravity accelerates all masses alike.
    Rigidbody* ball = MakeBall("Ball", {0, 100, 0}, 0.5f, 3, true);
    Steps(50);
    // 50 steps of 0.02 s make one second, so the speed equals the acceleration. The fall comes to
    // 9.81 * 0.0004 * 1275 = 5.003 m, not the 4.905 m of the continuous formula, and the position
    // check is tight enough to tell them apart.
    EXPECT_NEAR(ball->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: the position uses each step's new velocity.
    EXPECT_NEAR(ball->transform->position().y, 100 - 9.81f * kStep * kStep * (50 * 51 / 2), 1e-3f);
}

TEST(Rigidbody, ContinuousForceForOneSecondChangesSpeedByForceOverMass) {
    struct Case {
        ForceMode mode;
        Vector3 push;
        Vector3 expectedChange;  // after 1 s on a 2 kg body
    };
    // Force is divided by the 2 kg, so 10 N for 1 s gives 5 m/s; Acceleration ignores the mass and
    // gives 10.
    const Case cases[] = {
        {ForceMode::Force, {0, 0, 10}, {0, 0, 5}},
        {ForceMode::Force, {3, -4, 0}, {1.5f, -2, 0}},
        {ForceMode::Acceleration, {0, 0, 10}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        Runtime rt;
        Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 2);
        // A starting velocity shows that the pushes add to what is there; it is taken off again
        // before comparing.
        body->velocity({1, 0, 0});
        auto* thruster = body->gameObject->AddComponent<Thruster>();
        thruster->force = c.push;
        thruster->mode = c.mode;
        Steps(50);
        const Vector3 change = body->velocity() - Vector3(1, 0, 0);
        EXPECT_NEAR(change.x, c.expectedChange.x, 1e-4f);
        EXPECT_NEAR(change.y, c.expectedChange.y, 1e-4f);
        EXPECT_NEAR(change.z, c.expectedChange.z, 1e-4f);
    }
}

TEST(Rigidbody, ImpulseAndVelocityChangeActAtOnce) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 4);
    Steps(1);
    body->AddForce({0, 0, 8}, ForceMode::Impulse);
    // 8 N·s on 4 kg is 2 m/s, readable before any step. VelocityChange skips the division by mass,
    // so 1 stays 1.
    EXPECT_FLOAT_EQ(body->velocity().z, 2.0f);
    body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(body->velocity().y, 1.0f);
    // A continuous force waits for the step.
    body->AddForce({0, 0, 100});
    EXPECT_FLOAT_EQ(body->velocity().z, 2.0f);
    Steps(1);
    // One step of 100 N on 4 kg adds 100 * 0.02 / 4 = 0.5, for 2.5 in all.
    EXPECT_NEAR(body->velocity().z, 2.0f + 100 * kStep / 4, 1e-5f);
}

TEST(Rigidbody, MassChangedBetweenStepsActsOnTheNextStep) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1);
    Steps(1);
    body->AddForce({0, 0, 10});
    // The force was added while the mass was still 1. The step must divide by the new mass: 10 *
    // 0.02 / 5 = 0.04, where the old one would give 0.2.
    body->mass = 5;
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 10 * kStep / 5, 1e-6f);
}

TEST(Rigidbody, DragDecaysSpeedByTheExactFactorEachStep) {
    const float drags[] = {0.0f, 0.5f, 3.0f, 20.0f};
    for (float drag : drags) {
        Runtime rt;
        Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1);
        body->drag = drag;
        body->angularDrag = drag;
        body->velocity({0, 0, 10});
        body->angularVelocity({0, 3, 0});
        float v = 10, w = 3;
        // Stepping singly compares the whole decay curve, so an error that evened out by the end
        // would still be seen.
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            // The factor stays between 0 and 1 however large the drag is: 1 / 1.06 for 3, and 1 /
            // 1.4, about 0.714, for 20.
            v *= 1.0f / (1.0f + drag * kStep);
            w *= 1.0f / (1.0f + drag * kStep);
            // The allowance shrinks with the speed, which falls to about 0.012 after 20 steps at
            // drag 20; the small constant keeps it above zero.
            ASSERT_NEAR(body->velocity().z, v, 1e-5f * v + 1e-7f) << "drag " << drag << " step " << i;
            ASSERT_NEAR(body->angularVelocity().y, w, 1e-5f * w + 1e-7f) << "drag " << drag << " step " << i;
        }
    }
}

TEST(Rigidbody, DragWrittenBetweenStepsActsOnTheNextStep) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1);
    body->velocity({0, 0, 10});
    Steps(1);
    EXPECT_FLOAT_EQ(body->velocity().z, 10);
    body->drag = 5;
    Steps(1);
    // One step at drag 5 divides the speed by 1.1, to about 9.09.
    EXPECT_NEAR(body->velocity().z, 10 / (1 + 5 * kStep), 1e-5f);
}

TEST(Rigidbody, KinematicBodyHoldsStillAndCarriesNoVelocity) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 5, 0}, 0.5f, 1, true);
    body->isKinematic(true);
    // Gravity is on and a velocity is written, and neither may move a kinematic body or show in
    // its velocity.
    body->velocity({3, 0, 0});
    Steps(50);
    EXPECT_EQ(body->transform->position(), Vector3(0, 5, 0));
    EXPECT_EQ(body->velocity(), Vec3::zero);

    // It follows its transform, and still carries nothing.
    body->transform->position({2, 5, 0});
    Steps(5);
    EXPECT_EQ(body->position(), Vector3(2, 5, 0));
    EXPECT_EQ(body->velocity(), Vec3::zero);

    // Turned dynamic, the body starts from rest: neither the 3 m/s written earlier nor the 2 m
    // move comes back as speed. The next step then adds one step of gravity, about -0.196 m/s.
    body->isKinematic(false);
    EXPECT_EQ(body->velocity(), Vec3::zero);
    Steps(1);
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-6f);
}

TEST(Rigidbody, KinematicFromTheSceneStartsKinematic) {
    Runtime rt;
    Rigidbody* body = nullptr;
    rt.BuildScene("Kinematic", [&] {
        body = MakeBall("Body", {0, 5, 0}, 0.5f, 1, true);
        // The flag is set while the scene is still being built, so it has to hold from the first
        // step on; a single step as a dynamic body would let gravity break the exact comparison
        // below.
        body->isKinematic(true);
    });
    Steps(10);
    EXPECT_EQ(body->transform->position(), Vector3(0, 5, 0));
}

TEST(Rigidbody, DynamicBodyMovedByItsTransformTeleportsAndKeepsItsVelocity) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1);
    body->velocity({1, 0, 0});
    Steps(1);
    body->transform->position({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(body->transform->position().y, 50, 1e-5f);
    // The write puts x back to 0, and the second step adds one step of travel at 1 m/s, giving
    // 0.02 and not 0.04. The 50 m jump must not be turned into velocity.
    EXPECT_NEAR(body->transform->position().x, kStep, 1e-5f);
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
}

TEST(Rigidbody, PositionAndRotationWritesMoveTheBodyAtOnce) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1);
    body->position({4, 0, 0});
    body->rotation(Quat::Euler(0, 90, 0));
    // No step runs in this test: the transform, the body and the ray query must all show the new
    // pose straight after the write.
    EXPECT_EQ(body->transform->position(), Vector3(4, 0, 0));
    EXPECT_NEAR(body->position().x, 4, 1e-6f);
    EXPECT_NEAR(Quat::Angle(body->rotation(), Quat::Euler(0, 90, 0)), 0, 1e-2f);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({4, 10, 0}, Vec3::down, 100, -1, &hit));
    // The ray starts at y = 10 and meets the ball's top at y = 0.5, so the collider has moved
    // along with the body.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST(Rigidbody, TorqueTurnsTheBodyAndItsTransform) {
    Runtime rt;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1);
    // A solid ball of 1 kg and 0.5 m: I = 2/5 m r² = 0.1 kg·m².
    body->AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
    // An angular impulse of 0.1 over an inertia of 0.1 gives 1 rad/s at once.
    EXPECT_NEAR(body->angularVelocity().y, 1.0f, 0.05f);
    Steps(50);
    // After one second the angle in radians equals the angular speed, about 57°, well short of
    // where the Euler angle would wrap.
    EXPECT_NEAR(Quat::EulerAngles(body->transform->rotation()).y, Mathf::Rad2Deg * body->angularVelocity().y, 1.0f);
}

TEST(Rigidbody, BadMassIsReportedAndReplaced) {
    Runtime rt;
    LogCapture log;
    const std::vector<std::string>& warnings = log.warnings;
    Rigidbody* body = MakeBall("Body", {0, 0, 0}, 0.5f, 1, true);
    body->mass = -3;
    Steps(5);
    log.Stop();
    // This asks for at least one warning and not for an exact number, and its text must name the
    // object.
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("Body"), std::string::npos);
    // The body has gravity on, so a mass that upset the motion would show up as a position that is
    // not finite.
    EXPECT_TRUE(std::isfinite(body->transform->position().y));
}

}  // namespace
