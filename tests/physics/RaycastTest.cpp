// Ray casts: nearest solid hit within reach and layer mask.

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/LogCapture.h"

namespace {

// Each test puts colliders into a fresh Runtime, casts through Physics::Raycast and compares the
// RaycastHit with distances worked out by hand. Many cast straight after building or changing the
// scene, with no step between, so a query has to see new, switched-off and re-layered colliders by
// itself. The tests that move a collider or its ancestors after it has been stepped run one more
// step before they cast. The hit is read after the cast has returned true.
TEST(Raycast, MeasuresTheDistanceToTheGroundBelow) {
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float expected;
    };
    // The ground's top is at y = 0, so a vertical cast measures its starting height. The slanted
    // one drops 0.8 m per metre of ray: 10 / 0.8 = 12.5. The direction of length 7 must still give
    // metres, 0.25, and not a fraction of the vector.
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, 10},
        {{3, 250, -4}, {0, -1, 0}, 250},
        {{0, 0.25f, 0}, {0, -7, 0}, 0.25f},      // direction of any length
        {{0, 10, 0}, {0.6f, -0.8f, 0}, 12.5f},   // slanted
    };
    for (const Case& c : cases) {
        Runtime rt;
        GameObject* ground = MakeBox("Ground", {0, -0.5f, 0}, {1000, 1, 1000});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.origin.y;
        // The allowance grows with the distance, as float rounding does: at 250 m it is 1e-4 +
        // 2.5e-4 = 3.5e-4.
        EXPECT_NEAR(hit.distance, c.expected, 1e-4f + 1e-6f * c.expected);
        EXPECT_NEAR(hit.point.y, 0, 1e-4f + 1e-6f * c.expected);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
        EXPECT_EQ(hit.transform(), ground->transform);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
}

TEST(Raycast, IsExactAnywhereOnALargeRunway) {
    Runtime rt;
    MakeBox("Runway", {0, -0.5f, 0}, {40, 1, 400});
    // A fixed seed gives the same 200 origins in each run, so a failing index can be reproduced.
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // The ranges stay just inside the half extents of 20 and 200, so each ray meets the top
        // face and not an edge.
        const Vector3 origin(Random::Range(-19.9f, 19.9f), Random::Range(0.1f, 2.0f), Random::Range(-199.0f, 199.0f));
        RaycastHit hit;
        // The reach of 3 is above the greatest starting height of 2, so no ray ends short of the
        // runway.
        ASSERT_TRUE(Physics::Raycast(origin, Vec3::down, hit, 3)) << i;
        ASSERT_NEAR(hit.distance, origin.y, 1e-5f) << i;
    }
}

TEST(Raycast, HitsEachShapeOnItsSurfaceAndNotFromInside) {
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        bool hits;
        // Worked examples: at y = 0.6 the unit sphere's surface is at x = -0.8, so a ray from x =
        // -3 travels 2.2. The turned box has its near edge at x = 20 - √2, and at z = 0.2 its face
        // lies 0.2 further back, hence 3.2 - √2 from x = 17.
        float distance;
        Vector3 normal;
    };
    // A sphere of radius 1 at (0, 0, 0), a capsule 4 m tall (radius 0.5) at
    // (10, 0, 0) and a 2 m box turned 45° about y at (20, 0, 0).
    const Case cases[] = {
        {"sphere from above", {0, 5, 0}, {0, -1, 0}, true, 4, {0, 1, 0}},
        {"sphere from the side", {-3, 0.6f, 0}, {1, 0, 0}, true, 3 - 0.8f, {-0.8f, 0.6f, 0}},
        {"sphere missed", {3, 1.01f, 0}, {-1, 0, 0}, false, 0, {}},
        {"sphere from inside", {0, 0.5f, 0}, {0, 1, 0}, false, 0, {}},
        {"capsule cap", {10, 5, 0}, {0, -1, 0}, true, 3, {0, 1, 0}},
        {"capsule side", {7, 1, 0}, {1, 0, 0}, true, 2.5f, {-1, 0, 0}},
        {"capsule from inside", {10, 1.8f, 0}, {1, 0, 0}, false, 0, {}},
        {"turned box face", {17, 0, 0.2f}, {1, 0, 0}, true, 3.2f - std::sqrt(2.0f), {-0.7071f, 0, 0.7071f}},
        {"turned box from inside", {20, 0, 0.5f}, {0, 0, 1}, false, 0, {}},
    };
    // One scene serves all the cases, as casting changes nothing in it. The ray that starts inside
    // the capsule at y = 1.8 runs on towards the crate but passes above its top at y = 1, so a
    // miss there really speaks for the capsule.
    Runtime rt;
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->radius(1);
    GameObject* post = GameObject::Create("Post");
    post->transform->position({10, 0, 0});
    auto* capsule = post->AddComponent<CapsuleCollider>();
    capsule->radius(0.5f);
    capsule->height(4);
    GameObject* crate = MakeBox("Crate", {20, 0, 0}, {2, 2, 2});
    // Turned about y, the crate shows the ray two slanting faces. The case at z = 0.2 meets the
    // one on the +z side, which is why its expected normal has equal parts of -x and +z.
    crate->transform->rotation(Quat::Euler(0, 45, 0));
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, 50), c.hits) << c.name;
        // A miss has no distance or normal to compare; the zeros in those rows are fillers.
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.name;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f) << c.name;
    }
}

TEST(Raycast, MissesOverEmptySpaceAndBeyondItsReach) {
    Runtime rt;
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    EXPECT_FALSE(Physics::Raycast({50, 10, 0}, Vec3::down));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::up));
    // The ground is exactly 10 m below, so reaches of 9.9 and 10.1 bracket it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down, 9.9f));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, 10.1f));
    // A zero direction and a negative reach are answered with a plain miss, though the ground lies
    // right below.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::zero));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down, -1.0f));
}

TEST(Raycast, SkipsTheIgnoreRaycastLayerUnlessAsked) {
    Runtime rt;
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* roof = MakeBox("Roof", {0, 5, 0}, {10, 1, 10});
    // The layer is changed after the collider was added, and the first cast must already go by the
    // new value.
    roof->layer = Physics::IgnoreRaycastLayer;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    // The roof's top is at y = 5.5, so a hit on it would read 4.5; 10 means that the ray went
    // through to the ground.
    EXPECT_NEAR(hit.distance, 10, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit, Mathf::Infinity, Physics::AllLayers));
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    // A mask of one layer sees that layer only.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit, Mathf::Infinity, 1 << Physics::IgnoreRaycastLayer));
    EXPECT_EQ(hit.collider, roof->GetComponent<BoxCollider>());
}

TEST(Raycast, PassesThroughTriggers) {
    Runtime rt;
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    MakeTriggerBox("Cloud", {0, 5, 0}, {10, 1, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit));
    // The cloud's top would give 4.5, so 10 shows that the trigger was passed over and did not end
    // the ray.
    EXPECT_NEAR(hit.distance, 10, 0.02f);
}

TEST(Raycast, DeactivatedOrDisabledCollidersAreNotHit) {
    Runtime rt;
    GameObject* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // This first hit proves that the ray is aimed right, so the later misses come from the
    // switching alone. No step runs between the switches and the casts.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down));
    ground->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down));
    ground->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down));
    // Here the object stays active and just the component is off, a separate way to the same
    // result.
    ground->GetComponent<BoxCollider>()->enabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down));
}

TEST(Raycast, NamesTheChildColliderOfABodyAndItsLayer) {
    Runtime rt;
    GameObject* plane = GameObject::Create("Plane");
    plane->transform->position({0, 5, 0});
    auto* rb = plane->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // MakeBox sets the world position after parenting, so the y of 5 is not added to the parent's:
    // the box's top is at 5.5, which is 4.5 below the ray's start.
    GameObject* left = MakeBox("Left", {-2, 5, 0}, {1, 1, 1}, plane->transform);
    GameObject* right = MakeBox("Right", {2, 5, 0}, {1, 1, 1}, plane->transform);
    // Both boxes belong to one body but differ in layer, so the mask has to be tested for the
    // collider that was hit and not for the body as a whole.
    right->layer = Physics::IgnoreRaycastLayer;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-2, 10, 0}, Vec3::down, hit));
    EXPECT_EQ(hit.collider, left->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_FALSE(Physics::Raycast({2, 10, 0}, Vec3::down));
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, Vec3::down, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider, right->GetComponent<BoxCollider>());
}

TEST(Raycast, FollowsAStaticColliderMovedByCode) {
    Runtime rt;
    GameObject* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    // The first step lets the world take the box in at its old place; without it the test would
    // merely cover a box created at x = 10.
    Steps(1);
    box->transform->position({10, 0, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 0.01f);
}

TEST(Raycast, FollowsAStaticColliderWhoseAncestorsMoveOrChange) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets all
        // three transforms and changes one of them.
        void (*change)(Transform& top, Transform& middle, Transform& otherTop);
        Vector3 expectedCentre;  // of the unit box, 5 m up from the top object
    };
    // Turning the top object by -90° about z carries the box from (0, 5, 0) to (5, 0, 0), and
    // scaling it by 2 lifts the box to y = 10. Under the other top, the middle object keeps its
    // local offset of 5 and adds it to x = -20.
    const Case cases[] = {
        {"the top object moved", [](Transform& t, Transform&, Transform&) { t.position({10, 0, 0}); }, {10, 5, 0}},
        {"the middle one moved", [](Transform&, Transform& m, Transform&) { m.localPosition({0, 5, -8}); }, {0, 5, -8}},
        {"the top one turned", [](Transform& t, Transform&, Transform&) { t.rotation(Quat::Euler(0, 0, -90)); },
         {5, 0, 0}},
        {"the top one scaled", [](Transform& t, Transform&, Transform&) { t.localScale({2, 2, 2}); }, {0, 10, 0}},
        {"the middle one moved under another top",
         [](Transform&, Transform& m, Transform& other) { m.SetParent(&other, false); }, {-20, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        GameObject* top = GameObject::Create("Top");
        GameObject* other = GameObject::Create("OtherTop");
        other->transform->position({-20, 0, 0});
        GameObject* middle = GameObject::Create("Middle", top->transform);
        middle->transform->localPosition({0, 5, 0});
        GameObject* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
        // The false keeps the local position of zero, so the box jumps to the middle object's
        // place, 5 m up.
        box->transform->SetParent(middle->transform, false);
        // The collider must already be in the stepped world before an ancestor changes. No change
        // is made to the box's own transform afterwards, so it has to follow through its parents.
        Steps(3);
        ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vec3::down));
        c.change(*top->transform, *middle->transform, *other->transform);
        Steps(1);
        RaycastHit hit;
        const Vector3 from = c.expectedCentre + Vector3(0, 20, 0);
        ASSERT_TRUE(Physics::Raycast(from, Vec3::down, hit));
        EXPECT_NEAR(hit.point.x, c.expectedCentre.x, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.expectedCentre.z, 1e-3f);
        EXPECT_GT(hit.point.y, c.expectedCentre.y);  // the box's top, above its centre
        // The top is half a side above the centre: 0.5 as a rule, 1 when the scale has doubled the
        // box.
        EXPECT_LT(hit.point.y, c.expectedCentre.y + 1.01f);
        // The scaled box still stands over x = z = 0, so its old column is not empty and is left
        // out of this check.
        if (c.expectedCentre.x != 0 || c.expectedCentre.z != 0) {
            // A reach of 16 from y = 20 ends at y = 4, just below the old box's underside at 4.5,
            // so a collider left behind would be hit.
            EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vec3::down, 16.0f));
        }
    }
}

TEST(Raycast, HitsATerrainAtItsHeight) {
    Runtime rt;
    GameObject* land = GameObject::Create("Land");
    land->transform->position({0, 2, 0});
    auto* terrain = land->AddComponent<TerrainCollider>();
    // 3 x 3 samples 5 m apart, centred: x and z run from -5 to 5; a hill in the middle.
    terrain->SetHeights(3, 3, 5, {0, 0, 0, 0, 4, 0, 0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, Vec3::down, hit));
    // The object's own height is added to the samples: 2 + 4 = 6 on the hill, 2 + 0 at the corner,
    // and 2 + 2 = 4 halfway up the slope.
    EXPECT_NEAR(hit.point.y, 6, 1e-3f);
    // This ray comes down exactly on the outermost sample, which still counts as part of the
    // terrain.
    ASSERT_TRUE(Physics::Raycast({-5, 50, -5}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-2.5f, 50, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 4, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({6, 50, 0}, Vec3::down));
}

TEST(Raycast, HitsAMeshColliderMadeFromAHeightfield) {
    Runtime rt;
    GameObject* land = GameObject::Create("Land");
    auto* mesh = land->AddComponent<MeshCollider>();
    mesh->SetHeightfield(3, 3, 5, {0, 0, 0, 0, 4, 0, 0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, Vec3::down, hit));
    // The same nine heights as for the terrain, but the object stands at y = 0, so the hill reads
    // 4 and the half-way point 2.
    EXPECT_NEAR(hit.point.y, 4, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-2.5f, 50, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    // The triangles have to face upwards: the hit from above reports a normal that points back
    // towards the sky.
    EXPECT_GT(hit.normal.y, 0);
}

TEST(Raycast, TerrainWithTheWrongNumberOfHeightsIsReportedAndLeftOut) {
    Runtime rt;
    LogCapture log;
    const std::vector<std::string>& warnings = log.warnings;
    GameObject* land = GameObject::Create("Land");
    // A 3 x 3 grid needs nine heights and gets four.
    land->AddComponent<TerrainCollider>()->SetHeights(3, 3, 5, {0, 0, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, Vec3::down));
    // More steps after the failed cast check that the warning is given once in total and not again
    // for each query or step.
    Steps(3);
    log.Stop();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Land"), std::string::npos);
}

}  // namespace
