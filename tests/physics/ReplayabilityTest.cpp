// A scene steps the same, bit for bit, whatever scenes ran before it in the
// same world: what a replayed flight relies on.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "tests/physics/PhysicsScene.h"

namespace {
constexpr int kPile = 27;

// Boxes stacked three by three by three, each a little turned, all touching
// from the first step: Bullet meets every pair at once, in its own order.
void Pile() {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < kPile; ++i) {
        const Vector3 at{1.02f * (i % 3), 0.51f + 1.02f * (i / 9), 1.02f * ((i / 3) % 3)};
        GameObject* box = MakeBox("Box" + std::to_string(i), at, {1, 1, 1});
        box->transform->eulerAngles({3.0f * (i % 5), 7.0f * (i % 4), 2.0f * (i % 3)});
        box->AddComponent<Rigidbody>()->mass = 1;
    }
}

// Many bodies coming and going before the pile, so Bullet's broadphase has a history.
void Clutter() {
    for (int i = 0; i < 40; ++i) {
        Rigidbody* ball =
            MakeBall("Ball" + std::to_string(i), {1.5f * (i % 7), 0.5f + i * 0.3f, 1.5f * (i / 7)}, 0.5f, 1, true);
        if (i % 3 == 0) Destroy(ball->gameObject);
    }
    MakeBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
}

std::vector<uint32_t> PileAfter(bool clutterFirst) {
    Runtime rt;
    rt.SetSceneLoader(
        [](int index, Scene&) {
            index == 0 ? Clutter() : Pile();
            return true;
        },
        2);
    World();
    if (clutterFirst) {
        rt.LoadSceneNow(0);
        Steps(31);
    }
    rt.LoadSceneNow(1);
    Steps(120);
    std::vector<uint32_t> bits;
    for (GameObject* root : rt.activeScene().rootObjects())
        if (auto* body = root->GetComponent<Rigidbody>()) {
            const Vector3 p = body->position();
            const Quaternion q = body->rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) bits.push_back(std::bit_cast<uint32_t>(f));
        }
    return bits;
}
}  // namespace

TEST(Replayability, ASceneStepsAlikeAfterOtherScenesInTheSameWorld) {
    const std::vector<uint32_t> fresh = PileAfter(false);
    ASSERT_EQ(fresh.size(), kPile * 7u);
    EXPECT_EQ(PileAfter(true), fresh);
}
