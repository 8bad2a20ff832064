// Kill volumes fail the level at once, every time the aeroplane enters one,
// except for the aeroplane allowed on the water; the entries of one
// aeroplane in one physics step count once. And a level ends one way only:
// nothing fails a level whose completion has begun, and nothing completes a
// level that has failed.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

// Sends the aeroplane, or an untagged crate, into trigger volumes and checks which of the two
// endings the level takes. A first failure offers a revive; a second one opens the final dialog
// and plays the fail sound, and several tests tell one failure from two by that difference. The
// later tests cross the endings: a completion is begun before a kill volume is entered, or a final
// failure comes before a ring, gate or touchdown zone is reached.
class KillVolume : public MissionScene {
protected:
    // Undoes by hand what a failure leaves behind. The body is kinematic after a failure and has
    // to be released before another flight can carry it, and the time scale goes back to 1 so that
    // the flight covers its usual distance.
    void PutTheAeroplaneBack() {
        levelFailed->SetActive(false);
        plane->transform->position({0, 0, 0});
        body->isKinematic(false);
        Time::timeScale(1);
    }
    // A second collider of the aeroplane beside the first, tagged as it is.
    void AddWing() {
        // As a child at the same depth, the wing moves with the aeroplane and reaches a volume
        // across the flight line in the same physics step as the first collider.
        GameObject* wing = GameObject::Create("Wing", plane->transform);
        wing->tag = "Player";
        wing->transform->localPosition({2, 0, 0});
        wing->AddComponent<BoxCollider>();
    }
};

TEST_F(KillVolume, EnteringOneFailsTheLevelAtOnceAndAgainAfterARevival) {
    furnish = [&] { AddKillVolume(10); };
    Load();
    Fly({0, 0, 50}, 0.25);
    EXPECT_TRUE(reviveOffer->activeSelf()) << "no waiting, unlike a crash";
    EXPECT_TRUE(body->isKinematic());

    PutTheAeroplaneBack();
    Fly({0, 0, 50}, 0.25);
    // The second failure skips the offer and is final. One play of the clip in total means the
    // first failure was silent.
    EXPECT_TRUE(failedDialog->activeSelf());
    EXPECT_EQ(Plays(kLevelFailClip), 1);
}

TEST_F(KillVolume, TheAeroplaneAllowedOnTheWaterPassesThroughEveryKillVolume) {
    furnish = [&] {
        AddKillVolume(10);
        AddKillVolume(20);
    };
    Load(0, 1);
    // Checks the premise: without this permission the flight would end at the volume at 10.
    ASSERT_TRUE(gh->WaterLanding);
    // 0.6 s at 50 m/s is 30 m, beyond both volumes; a depth above 25 shows that neither held the
    // aeroplane up.
    Fly({0, 0, 50}, 0.6);
    EXPECT_GT(plane->transform->position().z, 25.0f);
    EXPECT_FALSE(levelFailed->activeSelf());
}

TEST_F(KillVolume, OnlyAColliderTaggedPlayerCounts) {
    furnish = [&] { AddKillVolume(40); };
    Load();
    // From 30 at 40 m/s the crate is at the volume after 0.25 s and near 50 after 0.5 s, while the
    // aeroplane stays far behind.
    AddCrate(30, 40);
    RunReal(0.5, kStep);
    EXPECT_FALSE(levelFailed->activeSelf());
}

struct StepCase {
    const char* name;
    bool twoColliders;
    bool twoVolumes;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class OneStep : public KillVolume, public ::testing::WithParamInterface<StepCase> {};

// Counting the entries separately would use up the revive within one step: the second entry would
// open the final dialog and play the clip, as a real second failure does.
TEST_P(OneStep, EntriesOfOneAeroplaneInOnePhysicsStepAreOneFailure) {
    const StepCase& c = GetParam();
    furnish = [&] {
        if (c.twoColliders) AddWing();
        AddKillVolume(10);
        if (c.twoVolumes) AddKillVolume(10);
    };
    Load();
    Fly({0, 0, 50}, 0.25);
    EXPECT_TRUE(reviveOffer->activeSelf()) << "the first failure still offers the revive";
    EXPECT_FALSE(failedDialog->activeSelf());
    EXPECT_EQ(Plays(kLevelFailClip), 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, OneStep,
                         ::testing::Values(StepCase{"TwoCollidersOneVolume", true, false},
                                           StepCase{"OneColliderTwoVolumes", false, true},
                                           StepCase{"TwoCollidersTwoVolumes", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillVolume, EnteringOnceTheCompletionHasBegunDoesNothing) {
    furnish = [&] { AddKillVolume(10); };
    Load();
    gh->LevelCompleteHandler();
    Fly({0, 0, 50}, 0.25);
    EXPECT_FALSE(levelFailed->activeSelf());
    // Leaves time for the completion panel to come up, and for a late failure to show if the entry
    // had started one.
    RunReal(3);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_FALSE(levelFailed->activeSelf());
}

// --- after the final failure nothing completes the level ---

enum class Finisher { FinalRing, FinishGate, TouchdownZone };
const char* Name(Finisher f) {
    switch (f) {
        case Finisher::FinalRing: return "FinalRing";
        case Finisher::FinishGate: return "FinishGate";
        case Finisher::TouchdownZone: return "TouchdownZone";
    }
    return "?";
}
void PrintTo(Finisher f, std::ostream* os) { *os << Name(f); }

class AfterTheFailure : public KillVolume, public ::testing::WithParamInterface<Finisher> {};

TEST_P(AfterTheFailure, NoFinishStartsTheCompletion) {
    // With a reward set, a completion that wrongly ran would show in the saved coins, which must
    // stay 0.
    kind.reward = 500;
    furnish = [&] {
        switch (GetParam()) {
            case Finisher::FinalRing: AddRing(10, true); break;
            case Finisher::FinishGate: AddFinishGate(10); break;
            case Finisher::TouchdownZone: AddTouchdownZone(10); break;
        }
    };
    Load();
    // The two calls in a row bring the level to its final failure, whose dialog must still be open
    // at the end.
    gh->LevelFailed();
    gh->FailTheLevel();
    // Let the aeroplane reach the finish at full speed.
    body->isKinematic(false);
    Time::timeScale(1);
    Fly({0, 0, 50}, 0.5);
    // Proves that the finish at 10 was crossed; otherwise the checks for nothing happening would
    // pass without testing it.
    ASSERT_GT(plane->transform->position().z, 15.0f);
    // Longer than the 5 s after which a landing pays, so a delayed completion would be seen too.
    RunReal(6);
    EXPECT_EQ(Plays(kFanfareClip), 0);
    EXPECT_FALSE(levelComplete->activeSelf());
    EXPECT_FALSE(fireWorks->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0);
    EXPECT_TRUE(failedDialog->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Missions, AfterTheFailure,
                         ::testing::Values(Finisher::FinalRing, Finisher::FinishGate, Finisher::TouchdownZone),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace play_test
