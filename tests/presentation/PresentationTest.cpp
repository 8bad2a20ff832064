// The small motions of the pickups: the pop that stands in for a model's
// default clip, and the steady spin of stars and coins.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/presentation/PopAnimation.h"
#include "game/presentation/Spinner.h"

namespace {

constexpr double kFrame = 0.125;

class Motion : public ::testing::Test {
protected:
    ~Motion() override { Time::timeScale(1); }
    GameObject* Object() {
        GameObject* go = nullptr;
        runtime.BuildScene("motion", [&] {
            go = GameObject::Create("Pickup");
            go->transform->localPosition({1, 2, 3});
            go->transform->localScale({2, 2, 2});
        });
        return go;
    }
    Runtime runtime;
};

TEST_F(Motion, APopSwellsAndLiftsTheObjectThenSettlesItExactlyWhereItWas) {
    GameObject* go = Object();
    auto* pop = go->AddComponent<PopAnimation>();  // 0.5 s, 1.4 times, 0.5 m
    pop->Play();
    runtime.RunFrames(2, kFrame);  // the middle of the clip
    EXPECT_TRUE(pop->isPlaying());
    EXPECT_NEAR(go->transform->localScale().x, 2.8f, 1e-4f);
    EXPECT_NEAR(go->transform->localPosition().y, 2.5f, 1e-4f);

    pop->Play();  // again from the middle: it starts over from the rest pose
    runtime.RunFrames(2, kFrame);
    EXPECT_NEAR(go->transform->localScale().x, 2.8f, 1e-4f);
    runtime.RunFrames(3, kFrame);
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_EQ(go->transform->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(go->transform->localPosition(), Vector3(1, 2, 3));
}

TEST_F(Motion, APopRunsInGameTime) {
    GameObject* go = Object();
    auto* pop = go->AddComponent<PopAnimation>();
    Time::timeScale(0.001f);
    pop->Play();
    runtime.RunFrames(8, kFrame);
    EXPECT_TRUE(pop->isPlaying());
    EXPECT_LT(go->transform->localScale().x, 2.01f);
}

TEST_F(Motion, ASpinnerTurnsAboutItsOwnAxesInGameTime) {
    GameObject* go = Object();
    go->transform->localRotation(Quat::Euler(90, 0, 0));
    go->AddComponent<Spinner>()->degreesPerSecond = {0, 0, 45};
    runtime.RunSeconds(2, kFrame);
    EXPECT_LT(Quat::Angle(go->transform->localRotation(), Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 90)), 0.01f);
    Time::timeScale(0.5f);
    runtime.RunSeconds(2, kFrame);
    EXPECT_LT(Quat::Angle(go->transform->localRotation(), Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 135)), 0.01f);
}

}  // namespace
