// The crash rule of the obstacles: how fast is too fast, what a crash leaves
// behind and when it fails the level, which side of a collision counts, and
// how the obstacle that destroyed the aeroplane stays disarmed.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

class Crash : public MissionScene {
protected:
    Crash() {
        Debug::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
            if (level != LogLevel::Info) logged.emplace_back(message);
        });
    }

    // The wrecks spawned so far: copies of the flown aeroplane's template.
    std::vector<GameObject*> Wrecks() const {
        std::vector<GameObject*> found;
        for (const auto& scene : runtime.loadedScenes())
            for (GameObject* root : scene->rootObjects())
                if (root->name == "Wreck0(Clone)") found.push_back(root);
        return found;
    }

    // What a revive does for the player (the rewarded video's part): the
    // aeroplane is back at the start, flying, and the panel is closed.
    void PutTheAeroplaneBack() {
        levelFailed->SetActive(false);
        plane->transform->position({0, 0, 0});
        plane->SetActive(true);
        body->isKinematic(false);
        Time::timeScale(1);
    }

    std::vector<std::string> errors;
};

struct SpeedCase {
    const char* name;
    float speed;  // m/s, straight into the obstacle
    bool destroys;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class CrashSpeed : public Crash, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CrashSpeed, OnlyACollisionFasterThanTenWrecksTheAeroplaneAndFailsTheLevelThreeSecondsLater) {
    const SpeedCase& c = GetParam();
    HitBlastScript* rock = nullptr;
    furnish = [&] { rock = AddObstacle(4); };
    Load();
    plane->transform->rotation(Quat::Euler(0, 20, 0));
    body->velocity({0, 0, c.speed});
    // Frame by frame, so the wait for the failure is measured from the crash.
    for (int frame = 0; frame < 25 && plane->activeSelf(); ++frame) RunReal(kStep, kStep);

    EXPECT_EQ(rock->once, c.destroys);
    EXPECT_EQ(plane->activeSelf(), !c.destroys);
    const std::vector<GameObject*> wrecks = Wrecks();
    if (!c.destroys) {
        EXPECT_LT(body->velocity().z, 0.5f * c.speed) << "it did strike the obstacle";
        EXPECT_TRUE(wrecks.empty());
        EXPECT_TRUE(errors.empty());
        RunReal(4);
        EXPECT_FALSE(levelFailed->activeSelf());
        return;
    }
    EXPECT_TRUE(body->isKinematic());
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_TRUE(wrecks[0]->activeInHierarchy()) << "the copy shows, the template stays hidden";
    EXPECT_FALSE(gh->DestroyedPlanes[0]->activeSelf());
    EXPECT_EQ(wrecks[0]->transform->parent(), nullptr);
    EXPECT_LT(Vec3::Distance(wrecks[0]->transform->position(), plane->transform->position()), 1e-4f);
    EXPECT_LT(Quat::Angle(wrecks[0]->transform->rotation(), plane->transform->rotation()), 1e-3f);
    EXPECT_EQ(errors, std::vector<std::string>{"Hit"});

    // The failure waits 3 s of real time, even in a game slowed right down.
    Time::timeScale(0.001f);
    RunReal(2.9);
    EXPECT_FALSE(levelFailed->activeSelf());
    RunReal(0.15);
    EXPECT_TRUE(levelFailed->activeSelf());
    EXPECT_TRUE(reviveOffer->activeSelf()) << "the first failure of the attempt";
}

INSTANTIATE_TEST_SUITE_P(Missions, CrashSpeed,
                         ::testing::Values(SpeedCase{"Slow", 6.0f, false}, SpeedCase{"ExactlyTen", 10.0f, false},
                                           SpeedCase{"JustAboveTen", 10.01f, true}, SpeedCase{"Fast", 40.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Crash, TwoFastHitsOnOneObstacleWreckTheAeroplaneOnceAndFailOnce) {
    HitBlastScript* rock = nullptr;
    furnish = [&] {
        // A second collider beside the first: both strike the obstacle in the same step.
        GameObject* wing = GameObject::Create("Wing", plane->transform);
        wing->tag = "Player";
        wing->transform->localPosition({2, 0, 0});
        wing->AddComponent<BoxCollider>();
        rock = AddObstacle(4);
    };
    Load();
    Fly({0, 0, 30}, 0.5);
    EXPECT_TRUE(rock->once);
    EXPECT_EQ(Wrecks().size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
    RunReal(3.5);
    EXPECT_TRUE(reviveOffer->activeSelf());
    EXPECT_FALSE(failedDialog->activeSelf()) << "one failure: the offer, not the end";
    EXPECT_EQ(Plays(kLevelFailClip), 0);
}

TEST_F(Crash, AfterARevivalTheObstacleHitStaysHarmlessWhileEveryOtherIsArmed) {
    HitBlastScript* ahead = nullptr;
    HitBlastScript* behind = nullptr;
    furnish = [&] {
        ahead = AddObstacle(4, "Ahead");
        behind = AddObstacle(-4, "Behind");
    };
    Load();
    Fly({0, 0, 30}, 0.5);
    ASSERT_TRUE(ahead->once);
    RunReal(3.1);
    ASSERT_TRUE(reviveOffer->activeSelf());

    PutTheAeroplaneBack();
    Fly({0, 0, 30}, 0.5);
    EXPECT_TRUE(plane->activeSelf()) << "the obstacle of the crash is disarmed";
    EXPECT_EQ(Wrecks().size(), 1u);

    plane->transform->position({0, 0, 0});
    Fly({0, 0, -30}, 0.5);
    EXPECT_TRUE(behind->once) << "every other obstacle was armed throughout";
    EXPECT_FALSE(plane->activeSelf());
    EXPECT_EQ(Wrecks().size(), 2u);
    RunReal(3.1);
    EXPECT_TRUE(failedDialog->activeSelf()) << "the second failure ends the attempt";
}

TEST_F(Crash, AnyOtherBodyStrikingAnObstacleLeavesTheAeroplaneAlone) {
    HitBlastScript* rock = nullptr;
    furnish = [&] { rock = AddObstacle(40); };
    Load();
    AddCrate(30, 40);  // a wreck or any loose body, untagged
    RunReal(0.5, kStep);
    EXPECT_FALSE(rock->once);
    EXPECT_TRUE(plane->activeSelf());
    EXPECT_TRUE(Wrecks().empty());
    RunReal(4);
    EXPECT_FALSE(levelFailed->activeSelf());
}

TEST_F(Crash, ACrashOnceTheCompletionHasBegunDoesNothing) {
    HitBlastScript* rock = nullptr;
    furnish = [&] { rock = AddObstacle(4); };
    Load();
    gh->LevelCompleteHandler();
    Fly({0, 0, 30}, 0.5);
    EXPECT_FALSE(rock->once);
    EXPECT_TRUE(plane->activeSelf());
    EXPECT_TRUE(Wrecks().empty());
    RunReal(4);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_FALSE(levelFailed->activeSelf()) << "no failure panel over the level-complete dialog";
}

TEST_F(Crash, TheThreeSecondWaitEndsInNothingWhenTheCompletionBeganMeanwhile) {
    furnish = [&] { AddObstacle(4); };
    Load();
    Fly({0, 0, 30}, 0.5);
    ASSERT_FALSE(plane->activeSelf());
    RunReal(1);
    gh->LevelCompleteHandler();  // a countdown running out, say
    RunReal(2.5);
    EXPECT_FALSE(levelFailed->activeSelf());
    EXPECT_TRUE(levelComplete->activeSelf());
}

}  // namespace
}  // namespace play_test
