// Colliders as parts of the world: bounds, following fields and
// transforms, joining bodies, and leaving Bullet clean.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "tests/physics/PhysicsScene.h"

namespace {

// The box has sides of 2, so its unrotated half extents equal the scale. A quarter turn about z
// swaps x and y. A turn of 45 degrees about y widens x and z to cos 45 + sin 45, which is the
// square root of 2, because the bounds stay aligned with the world axes.
TEST(Collider, BoundsFollowScaleRotationAndCentre) {
    struct Case {
        Vector3 scale;
        Vector3 euler;
        Vector3 expectedExtents;
    };
    const Case cases[] = {
        {{1, 3, 1}, {0, 0, 0}, {1, 3, 1}},
        {{2, 0.5f, 1}, {0, 0, 0}, {2, 0.5f, 1}},
        {{1, 3, 1}, {0, 0, 90}, {3, 1, 1}},
        {{1, 1, 1}, {0, 45, 0}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        // A fresh runtime for each case, so no box from an earlier case is left in the world.
        Runtime rt;
        GameObject* box = MakeBox("Box", {0, 10, 0}, {2, 2, 2});
        box->transform->localScale(c.scale);
        box->transform->rotation(Quat::Euler(c.euler));
        const Bounds b = box->GetComponent<BoxCollider>()->bounds();
        EXPECT_NEAR(b.extents.x, c.expectedExtents.x, 1e-4f);
        EXPECT_NEAR(b.extents.y, c.expectedExtents.y, 1e-4f);
        EXPECT_NEAR(b.extents.z, c.expectedExtents.z, 1e-4f);
        EXPECT_NEAR(b.center.y, 10, 1e-4f);
        EXPECT_NEAR(b.size().y, 2 * c.expectedExtents.y, 1e-4f);
        EXPECT_NEAR(b.min().y, 10 - c.expectedExtents.y, 1e-4f);
        EXPECT_NEAR(b.max().y, 10 + c.expectedExtents.y, 1e-4f);
    }
}

TEST(Collider, BoundsOfOtherShapes) {
    Runtime rt;
    GameObject* a = GameObject::Create("A");
    a->transform->position({1, 2, 3});
    a->transform->localScale({1, 2, 1});
    auto* sphere = a->AddComponent<SphereCollider>();
    sphere->radius(0.5f);
    sphere->center({0, 1, 0});
    // The centre offset is scaled along with the object: 2 + 1 * 2 = 4.
    EXPECT_NEAR(sphere->bounds().center.y, 4, 1e-5f);
    // A sphere stays round under uneven scale and takes the largest axis: 0.5 * 2 = 1, even along
    // x where the scale is 1.
    EXPECT_NEAR(sphere->bounds().extents.x, 1, 1e-5f);

    GameObject* b = GameObject::Create("B");
    auto* capsule = b->AddComponent<CapsuleCollider>();
    capsule->radius(0.5f);
    capsule->height(4);
    capsule->direction(2);
    // Direction 2 lays the capsule along z. The height includes the round caps, so the half extent
    // is 4 / 2 = 2, while across the axis only the radius counts.
    EXPECT_NEAR(capsule->bounds().extents.z, 2, 1e-5f);
    EXPECT_NEAR(capsule->bounds().extents.y, 0.5f, 1e-5f);
}

TEST(Collider, ScaledBoxCollidesAtItsScaledSize) {
    Runtime rt;
    GameObject* ground = MakeBox("Ground", {0, 0, 0}, {2, 2, 2});
    ground->transform->localScale({10, 3, 10});
    RaycastHit hit;
    // No step runs between the scaling and the ray, so the query itself has to see the new scale.
    // The top lies at 1 * 3 = 3.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
}

TEST(Collider, StaticRescaledByCodeIsRebuilt) {
    Runtime rt;
    GameObject* box = MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    // The first ray has already met the box at its old size, so a shape built once and kept would
    // still answer 1 here instead of 4.
    box->transform->localScale({1, 4, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 4, 1e-4f);
}

// A sphere animated by its scale keeps its Bullet object and takes each
// step's size in place; a ray past the centre sees the sphere's new edge
// only if its box in the broadphase grew and shrank with it.
TEST(Collider, SphereRescaledStepAfterStepHasEachStepsSize) {
    Runtime rt;
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->radius(1);
    // The sizes go up and down, so a shape or a broadphase box that only ever grew would be caught
    // as well as one that never changed.
    const Vector3 scales[] = {{1, 1, 1}, {2.5f, 2.5f, 2.5f}, {0.5f, 0.5f, 0.5f}, {1, 3, 1}, {2, 2, 2}};
    for (const Vector3& scale : scales) {
        // The largest axis sets the radius, so the uneven scale {1, 3, 1} gives a sphere of radius
        // 3.
        const float radius = std::max({scale.x, scale.y, scale.z});
        ball->transform->localScale(scale);
        Steps(1);
        // At 0.6 of the radius above the centre, the surface is sqrt(1 - 0.36) = 0.8 of the radius
        // away. For a scale of 2.5 the ray runs at height 1.5 and hits at x = -2.
        const float height = 0.6f * radius;  // the ray passes 0.8 of the radius in front of the centre
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({-10, height, 0}, Vec3::right, hit)) << radius;
        EXPECT_NEAR(hit.point.x, -0.8f * radius, 1e-3f) << radius;
        // Just above the sphere nothing may be hit. After shrinking from 2.5 to 0.5 this ray runs
        // at 0.525, where the old size would still stop it.
        EXPECT_FALSE(Physics::Raycast({-10, 1.05f * radius, 0}, Vec3::right)) << radius;
    }
}

// A collider enabled again takes back the shape it left with, unless its
// fields or its scale changed while it was away.
TEST(Collider, EnabledAgainItHasTheSizeOfItsFieldsAndScaleOfThen) {
    Runtime rt;
    GameObject* ball = GameObject::Create("Ball");
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius(1);
    // The cases run in order on the same sphere, and each starts from what the one before left.
    // The scale of 1.5 therefore acts on the radius of 2 and gives 3. Reordering them changes the
    // expected heights.
    const struct {
        const char* name;
        std::function<void()> whileAway;
        float top;  // m, where a ray from above meets the sphere
    } cases[] = {
        {"unchanged", [] {}, 1},
        {"a larger radius", [&] { sphere->radius(2); }, 2},
        {"a larger scale", [&] { ball->transform->localScale(Vector3(1.5f)); }, 3},
        {"a smaller radius and the scale back", [&] {
             sphere->radius(0.5f);
             ball->transform->localScale(Vector3(1));
         }, 0.5f},
    };
    for (const auto& c : cases) {
        ball->SetActive(false);
        // A step with the ball switched off, so the collider is really away from the world before
        // its fields change.
        Steps(1);
        c.whileAway();
        ball->SetActive(true);
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit)) << c.name;
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f) << c.name;
    }
}

TEST(Collider, ChildMovedWithinItsBodyIsFollowed) {
    Runtime rt;
    Rigidbody* plane = MakeBall("Plane", {0, 0, 0}, 0.5f);
    GameObject* gear = MakeBox("Gear", {0, -1, 0}, {0.5f, 0.5f, 0.5f}, plane->transform);
    Steps(1);
    gear->transform->localPosition({3, -1, 0});
    Steps(1);
    RaycastHit hit;
    // The ray comes from below and meets the underside of the gear at -1 - 0.25 = -1.25. At x = 3
    // the ball, with a radius of 0.5, is out of its way.
    ASSERT_TRUE(Physics::Raycast({3, -5, 0}, Vec3::up, hit));
    EXPECT_EQ(hit.collider, gear->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, -1.25f, 1e-4f);
    // Moving a child collider must not push the body that carries it.
    EXPECT_NEAR(plane->transform->position().y, 0, 1e-6f);
}

TEST(Collider, StaticReparentedUnderABodyJoinsIt) {
    Runtime rt;
    Rigidbody* plane = MakeBall("Plane", {0, 0, 0}, 0.5f);
    GameObject* crate = MakeBox("Crate", {2, 0, 0}, {1, 1, 1});
    Steps(1);
    // The crate keeps its world position at x = 2 when it changes parent, and from then on moves
    // with the body.
    crate->transform->SetParent(plane->transform);
    plane->velocity({0, 0, 5});
    // 50 steps of 0.02 s at 5 m/s carry the body to z = 5.
    Steps(50);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 5}, Vec3::down, hit));
    EXPECT_EQ(hit.rigidbody(), plane);
    // Nothing may remain at the old place, as it would if the crate's static object had outlived
    // the change of parent.
    EXPECT_FALSE(Physics::Raycast({2, 10, 0}, Vec3::down));
}

TEST(Collider, BodyCentreOfMassFollowsItsCollidersUntilSet) {
    Runtime rt;
    GameObject* go = GameObject::Create("Hammer");
    go->transform->position({0, 10, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    MakeBox("Head", {3, 10, 0}, {1, 1, 1}, go->transform);  // 1 m³
    MakeBox("Handle", {0, 10, 0}, {1, 1, 1}, go->transform);
    Steps(1);
    // Two boxes of equal volume at x = 3 and x = 0 balance halfway, at 1.5.
    EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.5f, 1e-5f);
    // Spinning about its centre of mass leaves that point in place.
    rb->angularVelocity({0, 2, 0});
    // 25 steps at 2 rad/s make a turn of 1 radian. Had the body turned about its origin instead,
    // the centre of mass would have moved to x = 1.5 * cos 1, about 0.81.
    Steps(25);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.5f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().z, 0, 1e-3f);
    // Setting the centre by hand ends the automatic one: the step that follows must not work it
    // out from the colliders again.
    rb->centerOfMass({0, 0, 0});
    Steps(1);
    EXPECT_EQ(rb->centerOfMass(), Vec3::zero);
    EXPECT_NEAR(rb->worldCenterOfMass().x, rb->transform->position().x, 1e-5f);
}

TEST(Collider, SizeWrittenAfterAddingIsUsed) {
    Runtime rt;
    GameObject* go = GameObject::Create("Box");
    auto* box = go->AddComponent<BoxCollider>();  // enabled at once, with the default size
    box->size({4, 4, 4});
    RaycastHit hit;
    // The ray is cast before any step, so a size written after the collider was enabled must
    // already count: the top is at 4 / 2 = 2.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    // A later change is picked up by the next step.
    box->size({8, 8, 8});
    box->center({0, 1, 0});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    // The offset and the half size add up: 1 + 8 / 2 = 5.
    EXPECT_NEAR(hit.point.y, 5, 1e-3f);
}

TEST(Collider, TriggerSwitchedOffBecomesSolid) {
    Runtime rt;
    GameObject* water = MakeTriggerBox("Water", {0, -0.5f, 0}, {10, 1, 10});
    // Rays pass through triggers here, so this miss shows the box is not yet solid.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down));
    water->GetComponent<BoxCollider>()->isTrigger(false);
    // No step lies between the switch and this ray, so the change has to reach queries at once.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down));
    Rigidbody* plane = MakeBall("Seaplane", {0, 2, 0}, 0.5f, 1, true);
    Steps(100);
    // The top of the water is at -0.5 + 0.5 = 0, so the ball comes to rest with its centre one
    // radius above it. The fall of 1.5 m takes about 0.55 s of the 2 s simulated.
    EXPECT_NEAR(plane->transform->position().y, 0.5f, 0.02f);
}

TEST(Collider, ColliderUnderABodyMovesWithIt) {
    Runtime rt;
    Rigidbody* plane = MakeBall("Plane", {0, 0, 0}, 0.5f);
    MakeBox("Wing", {3, 0, 0}, {2, 0.2f, 1}, plane->transform);
    plane->velocity({0, 0, 5});
    Steps(50);
    RaycastHit hit;
    // At x = 3 only the wing can be hit, as the ball reaches no further than 0.5. Half the wing's
    // thickness of 0.2 puts its top at 0.1.
    ASSERT_TRUE(Physics::Raycast({3, 10, 5}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), plane);
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, Vec3::down));
}

TEST(Collider, RigidBodyRemovedLeavesItsCollidersAsStatics) {
    Runtime rt;
    Rigidbody* rb = MakeBall("Rock", {0, 0, 0}, 0.5f, 1, true);
    Steps(1);
    Destroy(rb);
    Steps(50);
    // It fell for two steps, the second one inside the frame that destroyed its body.
    const float fallen = 9.81f * kStep * kStep * 3;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance, 9.5f + fallen, 1e-3f);
}

TEST(Collider, DestructionAndUnloadingLeaveBulletEmpty) {
    Runtime rt;
    rt.BuildScene("Level", [] {
        MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
        for (int i = 0; i < 5; ++i) MakeTriggerBox("Ring" + std::to_string(i), {0, 2, 5.0f * i}, {2, 2, 1});
        Rigidbody* plane = MakeBall("Plane", {0, 1, 0}, 0.5f, 1, true);
        MakeBox("Wing", {2, 1, 0}, {2, 0.2f, 1}, plane->transform);
        GameObject* wheel = GameObject::Create("Wheel", plane->transform);
        wheel->AddComponent<WheelCollider>();
    });
    Steps(10);
    PhysicsWorld& world = World();
    // The ground, five rings and the plane. The wing is part of the plane's body and the wheel
    // adds no Bullet object, so neither is counted.
    EXPECT_EQ(world.bulletObjectCount(), 1 + 5 + 1);
    GameObject* plane = GameObject::Find("Plane");
    Destroy(plane);
    // Destroy takes effect with the step, so the counts are read only after it. The wing and the
    // wheel go with the plane, being its children.
    Steps(1);
    EXPECT_EQ(world.bulletObjectCount(), 1 + 5);
    EXPECT_EQ(world.bodyCount(), 0u);
    rt.UnloadAllScenes();
    EXPECT_EQ(world.bulletObjectCount(), 0);
    EXPECT_EQ(world.colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down));
    // Stepping the emptied world shows that nothing in it still refers to objects already gone.
    Steps(5);
}

TEST(Collider, InstantiatedCopyIsItsOwnPartOfTheWorld) {
    Runtime rt;
    GameObject* ring = MakeTriggerBox("Ring", {0, 0, 0}, {2, 2, 2});
    const ComponentType* type = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(type, nullptr);
    GameObject* copy = GameObject::Create("Copy");
    copy->transform->position({10, 0, 0});
    // The clone is attached to the given object and comes back as a base pointer. The cast holds
    // because the type was looked up as BoxCollider.
    auto* c = static_cast<BoxCollider*>(type->clone(*ring->GetComponent<BoxCollider>(), *copy));
    EXPECT_TRUE(c->isTrigger());
    EXPECT_EQ(c->size(), Vector3(2, 2, 2));
    EXPECT_EQ(World().colliderCount(), 2u);
    Destroy(ring);
    Steps(1);
    // If the copy shared its registration with the original, destroying the ring would take both
    // out of the world.
    EXPECT_EQ(World().colliderCount(), 1u);
}

// Keeps the message of a failed read so the test can check that there was none. Deferred
// references are dropped, as the fields read below hold only a flag and a vector.
class Reader : public FieldReader {
public:
    std::string error;
    void Fail(const std::string& message) override { error = message; }
    void DeferRef(const Json&, Binder) override {}
};

TEST(Collider, ComponentsRegisterTheirFieldsByName) {
    struct Case {
        const char* type;
        const char* field;
    };
    const Case cases[] = {
        {"Rigidbody", "mass"},          {"Rigidbody", "drag"},           {"Rigidbody", "angularDrag"},
        {"Rigidbody", "useGravity"},    {"Rigidbody", "isKinematic"},    {"Rigidbody", "velocity"},
        {"Rigidbody", "angularVelocity"}, {"BoxCollider", "size"},       {"BoxCollider", "isTrigger"},
        {"BoxCollider", "center"},      {"BoxCollider", "enabled"},      {"SphereCollider", "radius"},
        {"CapsuleCollider", "height"},  {"CapsuleCollider", "direction"}, {"MeshCollider", "vertices"},
        {"MeshCollider", "triangles"},  {"TerrainCollider", "heights"},  {"TerrainCollider", "spacing"},
        {"WheelCollider", "motorTorque"}, {"WheelCollider", "suspensionDistance"}, {"WheelCollider", "radius"},
    };
    // Scene files find fields by these strings, so renaming one in the registration breaks
    // existing scenes even though the code still compiles.
    for (const Case& c : cases) {
        const ComponentType* type = TypeRegistry::Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->FindField(c.field), nullptr) << c.type << "." << c.field;
    }

    Runtime rt;
    Rigidbody* rb = MakeBall("Body", {0, 0, 0});
    const ComponentType* type = TypeRegistry::Find("Rigidbody");
    Reader reader;
    type->FindField("isKinematic")->read(rb, Json(true), reader);
    EXPECT_TRUE(rb->isKinematic());
    // Returned to a dynamic body before the velocity is written and read back.
    type->FindField("isKinematic")->read(rb, Json(false), reader);
    type->FindField("velocity")->read(rb, Json::array({1, 2, 3}), reader);
    EXPECT_EQ(rb->velocity(), Vector3(1, 2, 3));
    // Writing must give back the array that was read, so a value survives the way through the
    // registry in both directions.
    EXPECT_EQ(type->FindField("velocity")->write(rb), Json::array({1.0, 2.0, 3.0}));
    EXPECT_TRUE(reader.error.empty());
}

}  // namespace
