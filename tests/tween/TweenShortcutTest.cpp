/*
 * These tests check the ready-made tweens for transforms and rects: moves, scales, rotations,
 * anchored positions and shakes. They start a tween on a new object, step the fixture's clock part
 * of the way and then past the end, and compare the object with values worked out by hand. Tweens
 * with exact midpoints are made linear, so half the time means half the way. Shakes have no fixed
 * path; there an OnUpdate callback gathers samples for checks on their size, direction and
 * repeatability.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

namespace {

// For lengths and positions; angles in degrees get a wider 1e-2 where they are compared.
constexpr float kTol = 1e-4f;

// Compares axis by axis, so a failure shows which one is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace

using TweenShortcuts = TweenFixture;

TEST_F(TweenShortcuts, MoveIsWorldAndLocalMoveIsLocal) {
    GameObject* rig = GameObject::Create("Rig");
    rig->transform->position({10, 0, 0});
    GameObject* a = GameObject::Create("A", rig->transform);
    GameObject* b = GameObject::Create("B", rig->transform);
    // The world position goes from (10, 0, 0) to (0, 4, 0), so it is (5, 2, 0) halfway. Read as
    // local, the target would end at (10, 4, 0) in the world.
    Tweens::Move(a->transform, {0, 4, 0}, 1).SetEase(Ease::Linear);
    Tweens::LocalMove(b->transform, {0, 4, 0}, 1).SetEase(Ease::Linear);
    Run(5);
    ExpectNear(a->transform->position(), {5, 2, 0});
    ExpectNear(b->transform->localPosition(), {0, 2, 0});
    // 11 frames in all, one past the 1 s duration, so rounding can't leave the move unfinished.
    Run(6);
    ExpectNear(a->transform->position(), {0, 4, 0});
    EXPECT_EQ(b->transform->localPosition(), (Vector3{0, 4, 0}));
}

TEST_F(TweenShortcuts, ScaleIsLocalScale) {
    GameObject* go = GameObject::Create("Icon");
    Tweens::Scale(go->transform, Vector3{3, 1, 2}, 1).SetEase(Ease::Linear);
    // From the scale of 1 that a new object has, x is halfway to 3 and z halfway to 2.
    Run(5);
    ExpectNear(go->transform->localScale(), {2, 1, 1.5f});
}

TEST_F(TweenShortcuts, RotateTakesTheShortestWayRound) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float turn;  // degrees between them the short way
    };
    // From 30 to 300 about z is 270 degrees one way and 90 the other, so 90 is expected. A turn of
    // 0 means that no angle was worked out by hand, and the check on it is skipped.
    const Case cases[] = {
        {"across 0 about y", {0, 350, 0}, {0, 10, 0}, 20},
        {"across 180 about y", {0, 170, 0}, {0, -170, 0}, 20},
        {"about z", {0, 0, 30}, {0, 0, 300}, 90},
        {"two axes", {20, 0, 0}, {0, 40, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Prop");
        go->transform->eulerAngles(c.from);
        const Quaternion start = go->transform->rotation();
        const Quaternion end = Quat::Euler(c.to);
        const float total = Quat::Angle(start, end);
        if (c.turn > 0) {
            EXPECT_NEAR(total, c.turn, 1e-2f);
        }
        // The widest angle from the start seen on any update. A turn the long way round would pass
        // through angles larger than the total and show up here. The callback refers to locals of
        // this round, so the tween has to end before the round does.
        float widest = 0.0f;
        Tweens::Rotate(go->transform, c.to, 1).SetEase(Ease::Linear).OnUpdate([&] {
            widest = std::max(widest, Quat::Angle(start, go->transform->rotation()));
        });
        Run(5);
        // Being half the total from both the start and the end puts the midpoint on the short arc,
        // not merely at the right distance from one side.
        EXPECT_NEAR(Quat::Angle(start, go->transform->rotation()), total * 0.5f, 1e-2f);
        EXPECT_NEAR(Quat::Angle(end, go->transform->rotation()), total * 0.5f, 1e-2f);
        Run(6);
        EXPECT_LT(Quat::Angle(end, go->transform->rotation()), 1e-2f);
        EXPECT_LE(widest, total + 1e-2f);
    }
}

TEST_F(TweenShortcuts, LocalRotateTurnsUnderARotatedParent) {
    GameObject* rig = GameObject::Create("Rig");
    rig->transform->eulerAngles({0, 90, 0});
    GameObject* prop = GameObject::Create("Prop", rig->transform);
    Tweens::LocalRotate(prop->transform, {0, 0, 60}, 1).SetEase(Ease::Linear);
    Run(5);
    // The parent's 90 degrees about y must not enter into it: the local rotation alone goes from 0
    // to 60 and is at 30 halfway.
    EXPECT_NEAR(Quat::Angle(prop->transform->localRotation(), Quat::Euler(0, 0, 30)), 0.0f, 1e-2f);
}

TEST_F(TweenShortcuts, IncrementalRotationKeepsTurning) {
    GameObject* go = GameObject::Create("Propeller");
    Tweens::Rotate(go->transform, {0, 0, 90}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    // Two loops of 0.5 s. Incremental loops start where the last one ended, so the angle is 2 * 90
    // = 180; restarting loops would never get beyond 90.
    Run(10);
    EXPECT_NEAR(Quat::Angle(go->transform->rotation(), Quat::Euler(0, 0, 180)), 0.0f, 1e-2f);
    Run(6);
    // Three quarter turns: a quarter turn short of where it began, the other way.
    EXPECT_NEAR(Quat::Angle(go->transform->rotation(), Quat::Euler(0, 0, 270)), 0.0f, 1e-2f);
}

TEST_F(TweenShortcuts, AnchorPosMovesTheAnchoredPosition) {
    GameObject* go = GameObject::Create("Badge");
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchoredPosition = {100, -50};
    Tweens::AnchorPos(rect, {0, 50}, 1).SetEase(Ease::Linear);
    // Halfway from (100, -50) to (0, 50) is (50, 0).
    Run(5);
    EXPECT_NEAR(rect->anchoredPosition.x, 50.0f, kTol);
    EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, kTol);
    // The tween can be found by the rect it animates, and at half its duration it is still
    // running.
    EXPECT_TRUE(Tweens::IsTweening(rect));
}

// ---------------------------------------------------------------- shakes

TEST_F(TweenShortcuts, ShakeStaysWithinItsStrengthAndReturnsToRest) {
    struct Case {
        const char* name;
        bool fadeOut;
        float randomness;
    };
    // The same shake in three forms: fading out, at full strength to the end, and with no
    // randomness in its direction.
    const Case cases[] = {{"fading", true, 90}, {"steady", false, 90}, {"along a line", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Camera");
        const Vector3 rest{1, 2, 3};
        go->transform->localPosition(rest);
        std::vector<Vector3> offsets;
        Tweens::ShakePosition(go->transform, 1.0f, 0.5f, 20, c.randomness, c.fadeOut).SetEase(Ease::Linear).OnUpdate([&] {
            offsets.push_back(go->transform->localPosition() - rest);
        });
        // 1.1 s in fine steps of 0.01 s, past the 1 s duration, giving enough samples to compare
        // the early and late parts.
        Run(110, 0.01);
        ASSERT_FALSE(offsets.empty());
        // Exact, so repeated shakes can't make the object drift away from its place.
        EXPECT_EQ(go->transform->localPosition(), rest);
        float largest = 0.0f, early = 0.0f, late = 0.0f;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const float m = Vec3::Magnitude(offsets[i]);
            largest = std::max(largest, m);
            // The first and last fifths: with 100 samples, those below 20 and those above 80.
            if (i < offsets.size() / 5) early = std::max(early, m);
            if (i > offsets.size() * 4 / 5) late = std::max(late, m);
        }
        EXPECT_LE(largest, 0.5f + 1e-4f);
        // A lower bound too, or a shake that hardly moves would pass.
        EXPECT_GT(largest, 0.3f);
        if (c.fadeOut) {
            EXPECT_LT(late, early * 0.5f);
        }
        if (c.randomness == 0.0f) {
            // Back and forth along one line through the rest position.
            const Vector3 line = Vec3::Normalized(offsets[offsets.size() / 10]);
            // The cross product with a unit vector is as long as the offset's distance from that
            // line. It is zero on both sides of the rest position, so swinging back and forth
            // passes.
            for (const Vector3& o : offsets) EXPECT_NEAR(Vec3::Magnitude(Vec3::Cross(o, line)), 0.0f, 1e-4f);
        }
    }
}

TEST_F(TweenShortcuts, ShakeOfAnAnchoredPositionStaysInItsPlaneAndRepeatsWithTheSeed) {
    GameObject* go = GameObject::Create("Label");
    auto* rect = go->AddComponent<RectTransform>();
    std::vector<Vector2> first, second;
    for (std::vector<Vector2>* path : {&first, &second}) {
        // Seeded before each shake is made, so both rounds draw the same random numbers and must
        // follow the same path, sample for sample.
        Random::InitState(7);
        rect->anchoredPosition = {40, 40};
        Tweens::ShakeAnchorPos(rect, 0.5f, 10.0f).OnUpdate([&] { path->push_back(rect->anchoredPosition); });
        Run(60, 0.01);
        EXPECT_EQ(rect->anchoredPosition, (Vector2{40, 40}));
    }
    // Stops here if the counts differ, since the paths then can't match.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first, second);
    float largest = 0.0f;
    // Measured from the rest position. The largest offset has to come near the strength of 10
    // without passing it.
    for (const Vector2& p : first) largest = std::max(largest, glm::length(p - Vector2{40, 40}));
    EXPECT_GT(largest, 8.0f);
    EXPECT_LE(largest, 10.0f + 1e-3f);
}
