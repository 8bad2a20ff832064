// Trigger volumes: one event per entry, to both sides, with the entering
// collider's tag; never a push; gone with their object.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/physics/ContactRecorder.h"
#include "tests/physics/PhysicsScene.h"

namespace {

// The tests send balls with known velocities through trigger volumes and count the entries that
// ContactRecorders logged on either side. Most share the scene MakeGate builds, a ring, a flying
// ball and a recorder on each; this struct hands back pointers into it. They point to objects of
// the current Runtime, so the Runtime is made before MakeGate is called and has to outlive the
// Gate. At 5 m/s and 0.02 s the ball moves 0.1 m a step, which turns step counts into positions.
struct Gate {
    GameObject* gate;
    ContactRecorder* gateLog;
    Rigidbody* plane;
    ContactRecorder* planeLog;
};

// A 2 m trigger cube at the origin and a tagged ball 3 m before it, flying
// at it along +z at 5 m/s.
Gate MakeGate() {
    Gate g;
    g.gate = MakeTriggerBox("Ring", {0, 0, 0}, {2, 2, 2});
    g.gateLog = g.gate->AddComponent<ContactRecorder>();
    g.plane = MakeBall("Plane", {0, 0, -3}, 0.5f);
    // Tag and layer are set before the first step, so they are in place when the entry is reported
    // and the recorder copies them.
    g.plane->gameObject->tag = "Player";
    g.plane->gameObject->layer = 8;
    g.plane->velocity({0, 0, 5});
    g.planeLog = g.plane->gameObject->AddComponent<ContactRecorder>();
    return g;
}

TEST(Trigger, EntryIsReportedOnceToBothSidesWithTheTagOfTheEnteringCollider) {
    Runtime rt;
    Gate g = MakeGate();
    Steps(100);  // through and well out the other side
    ASSERT_EQ(g.gateLog->triggers.size(), 1u);
    EXPECT_EQ(g.gateLog->triggers[0].tag, "Player");
    EXPECT_EQ(g.gateLog->triggers[0].layer, 8);
    EXPECT_EQ(g.gateLog->triggers[0].other.get(), g.plane->GetComponent<SphereCollider>());
    ASSERT_EQ(g.planeLog->triggers.size(), 1u);
    EXPECT_EQ(g.planeLog->triggers[0].other.get(), g.gate->GetComponent<BoxCollider>());
    // The ring was given no tag, so the ball's side sees the default one.
    EXPECT_EQ(g.planeLog->triggers[0].tag, "Untagged");
    // A trigger entry must not arrive as a collision as well.
    EXPECT_TRUE(g.gateLog->collisions.empty());
}

TEST(Trigger, NeverPushesTheBody) {
    Runtime rt;
    Gate g = MakeGate();
    Steps(100);
    EXPECT_FLOAT_EQ(g.plane->velocity().z, 5);
    EXPECT_FLOAT_EQ(g.plane->velocity().x, 0);
    // 100 steps cover 10 m, from z = -3 to z = 7, with no slowing inside the ring.
    EXPECT_NEAR(g.plane->transform->position().z, -3 + 5 * 100 * kStep, 1e-3f);
}

TEST(Trigger, LeavingAndEnteringAgainIsANewEntry) {
    Runtime rt;
    Gate g = MakeGate();
    Steps(60);  // through: at z = 3
    ASSERT_EQ(g.gateLog->triggers.size(), 1u);
    // At z = 3 the ball is clear of the ring, which it stops touching at z = 1.5, so the way back
    // makes a second entry.
    g.plane->velocity({0, 0, -5});
    Steps(60);  // back through: at z = -3
    EXPECT_EQ(g.gateLog->triggers.size(), 2u);
    EXPECT_EQ(g.planeLog->triggers.size(), 2u);
}

TEST(Trigger, StayingInsideIsOneEntry) {
    Runtime rt;
    Gate g = MakeGate();
    Steps(24);  // centre of the ball at z = -0.6, inside
    // The ball is stopped inside, so the overlap lasts through the next 50 steps without being
    // reported again.
    g.plane->velocity({0, 0, 0});
    Steps(50);
    EXPECT_EQ(g.gateLog->triggers.size(), 1u);
}

TEST(Trigger, TwoCollidersOfOneBodyAreTwoEntries) {
    Runtime rt;
    // The ring is 4 m wide so that the wing, 1 m to the side, passes through it too.
    GameObject* ring = MakeTriggerBox("Ring", {0, 0, 0}, {4, 2, 2});
    auto* ringLog = ring->AddComponent<ContactRecorder>();
    Rigidbody* plane = MakeBall("Plane", {0, 0, -3}, 0.3f);
    plane->gameObject->tag = "Player";
    auto* planeLog = plane->gameObject->AddComponent<ContactRecorder>();
    // The wing has a collider but no Rigidbody, so it belongs to the plane's body yet enters as a
    // collider of its own.
    GameObject* wing = GameObject::Create("Wing", plane->transform);
    wing->transform->localPosition({1, 0, 0});
    wing->tag = "Wing";
    wing->AddComponent<SphereCollider>()->radius(0.3f);
    plane->velocity({0, 0, 5});
    Steps(100);
    ASSERT_EQ(ringLog->triggers.size(), 2u);
    EXPECT_NE(ringLog->triggers[0].other.get(), ringLog->triggers[1].other.get());
    std::vector<std::string> tags{ringLog->triggers[0].tag, ringLog->triggers[1].tag};
    // Both colliders reach the ring in the same step and their order is not part of the rule, so
    // the tags are sorted before comparing.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"Player", "Wing"}));
    // The body's object hears of both entries of its colliders.
    EXPECT_EQ(planeLog->triggers.size(), 2u);
}

TEST(Trigger, DeactivatedTriggerNoLongerFires) {
    Runtime rt;
    Gate g = MakeGate();
    g.gate->SetActive(false);
    // The ball flies through the switched-off ring and ends at z = 7, clear of it, so switching
    // the ring on again does not itself cause an entry.
    Steps(100);
    EXPECT_TRUE(g.gateLog->triggers.empty());
    EXPECT_TRUE(g.planeLog->triggers.empty());
    // Active again, it fires for the next pass.
    g.gate->SetActive(true);
    g.plane->velocity({0, 0, -5});
    Steps(100);
    EXPECT_EQ(g.gateLog->triggers.size(), 1u);
}

TEST(Trigger, DeactivatedInsideAndReactivatedIsANewEntry) {
    Runtime rt;
    Gate g = MakeGate();
    Steps(24);
    g.plane->velocity({0, 0, 0});
    Steps(5);
    ASSERT_EQ(g.gateLog->triggers.size(), 1u);
    g.gate->SetActive(false);
    // No step runs between off and on, so the overlap looks unbroken from one step to the next.
    // Deactivating must itself end it, or the ball still inside would not be reported a second
    // time.
    g.gate->SetActive(true);
    Steps(5);
    EXPECT_EQ(g.gateLog->triggers.size(), 2u);
}

// A sphere trigger swelling step by step (a pick-up's pop) reaches a body
// resting 2 m away once its radius passes 1.5 m, and reports it once.
TEST(Trigger, SwellingSphereEntersARestingBodyOnceAtTheStepItReachesIt) {
    Runtime rt;
    GameObject* star = GameObject::Create("Star");
    auto* sphere = star->AddComponent<SphereCollider>();
    // With a radius of 1 the scale is the radius in metres, and the ball's nearest point is at z =
    // 1.5.
    sphere->radius(1);
    sphere->isTrigger(true);
    auto* starLog = star->AddComponent<ContactRecorder>();
    Rigidbody* plane = MakeBall("Plane", {0, 0, 2}, 0.5f);
    plane->gameObject->tag = "Player";
    // The entries are running totals: 1.7 reaches the ball, 2.0 still holds it, 1.0 lets it go,
    // and 1.8 reaches it a second time.
    const struct {
        float scale;
        std::size_t entries;
    } steps[] = {{1.0f, 0}, {1.2f, 0}, {1.4f, 0}, {1.7f, 1}, {2.0f, 1}, {1.0f, 1}, {1.8f, 2}};
    for (const auto& step : steps) {
        star->transform->localScale(Vector3(step.scale));
        // A single step per size means that an entry reported one step late would fail the check.
        Steps(1);
        EXPECT_EQ(starLog->triggers.size(), step.entries) << step.scale;
    }
}

// Deactivates the ring it sits on as soon as anything enters.
class Collect : public Behaviour {
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override {
        ++calls;
        // This runs from within the delivery of events, so the ring goes inactive while others of
        // the same step may still be waiting.
        gameObject->SetActive(false);
    }
};

TEST(Trigger, RingDeactivatedByItsFirstEntryHearsNoMoreOfTheSameStep) {
    Runtime rt;
    GameObject* ring = MakeTriggerBox("Ring", {0, 0, 0}, {4, 2, 2});
    auto* collect = ring->AddComponent<Collect>();
    Rigidbody* plane = MakeBall("Plane", {0, 0, -3}, 0.3f);
    GameObject* wing = GameObject::Create("Wing", plane->transform);
    wing->transform->localPosition({1, 0, 0});
    wing->AddComponent<SphereCollider>()->radius(0.3f);
    plane->velocity({0, 0, 5});
    Steps(100);
    // Ball and wing enter together, which would be two calls for a ring that stayed active; the
    // second must be dropped once the first has switched it off.
    EXPECT_EQ(collect->calls, 1);
}

TEST(Trigger, TriggerMovedByCodeIsFollowed) {
    Runtime rt;
    Gate g = MakeGate();
    // The ring is lifted out of the way, so the ball passes below it and reaches z = 7.
    g.gate->transform->position({0, 20, 0});
    Steps(100);
    EXPECT_TRUE(g.gateLog->triggers.empty());
    // The ring now spans z = 4 to 6 and the ball's near side is at 6.5, so they do not touch yet.
    // Flying back 2 m in 20 steps brings the ball into it.
    g.gate->transform->position({0, 0, 5});
    g.plane->velocity({0, 0, -5});
    Steps(20);
    EXPECT_EQ(g.gateLog->triggers.size(), 1u);
}

TEST(Trigger, TriggerCarriedByABodyMeetsStaticScenery) {
    Runtime rt;
    GameObject* wall = MakeBox("Wall", {0, 0, 5}, {10, 10, 1});
    Rigidbody* plane = MakeBall("Plane", {0, 0, 0}, 0.2f);
    auto* planeLog = plane->gameObject->AddComponent<ContactRecorder>();
    GameObject* sensor = GameObject::Create("Sensor", plane->transform);
    sensor->AddComponent<SphereCollider>()->radius(2);
    sensor->GetComponent<SphereCollider>()->isTrigger(true);
    auto* sensorLog = sensor->AddComponent<ContactRecorder>();
    plane->velocity({0, 0, 5});
    // After 3 m the sensor's front is at z = 5, past the wall's face at 4.5, while the ball's
    // front is at 3.2.
    Steps(30);  // the sensor reaches the wall, the ball does not
    ASSERT_EQ(sensorLog->triggers.size(), 1u);
    EXPECT_EQ(sensorLog->triggers[0].other.get(), wall->GetComponent<BoxCollider>());
    // A trigger on a child is heard both there and on the body's object, unlike a collision, which
    // leaves the child's recorder empty.
    EXPECT_EQ(planeLog->triggers.size(), 1u);
    // Its own body never enters it.
    for (const auto& e : sensorLog->triggers) EXPECT_NE(e.other.get(), plane->GetComponent<SphereCollider>());
    EXPECT_FLOAT_EQ(plane->velocity().z, 5);
}

TEST(Trigger, KinematicBodyEntersATrigger) {
    Runtime rt;
    GameObject* ring = MakeTriggerBox("Ring", {0, 0, 0}, {2, 2, 2});
    auto* ringLog = ring->AddComponent<ContactRecorder>();
    Rigidbody* plane = MakeBall("Plane", {0, 0, -5}, 0.5f);
    plane->isKinematic(true);
    Steps(2);
    EXPECT_TRUE(ringLog->triggers.empty());
    // The body is placed inside by its transform and has no velocity, so the entry has to come
    // from the overlap alone.
    plane->transform->position({0, 0, 0});
    Steps(2);
    EXPECT_EQ(ringLog->triggers.size(), 1u);
}

}  // namespace
