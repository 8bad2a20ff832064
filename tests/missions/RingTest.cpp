// Rings and chimes: each ring counts once and turns green, the ring that
// completes the mission starts the completion sequence it owns, chimes sound
// on every pass, and every trigger of the world ignores all but the aeroplane.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

using Rings = MissionScene;

TEST_F(Rings, TwelveRingsCountOnceEachAndTheTwelfthCompletesACollectorLevel) {
    kind.collector = true;
    std::vector<DingSoundHandler*> made;
    furnish = [&] {
        for (int i = 1; i <= 12; ++i) made.push_back(AddRing(10.0f * i));
    };
    Load();
    RunReal(0.02);
    ASSERT_EQ(level->TotalRings, 12);
    EXPECT_EQ(ringText->text, "0/12");

    Fly({0, 0, 50}, 2.3);  // to z = 115: past the eleventh ring
    EXPECT_EQ(gh->RingCounter, 11);
    EXPECT_EQ(ringText->text, "11/12");
    EXPECT_FALSE(fireWorks->activeSelf());

    Fly({0, 0, -50}, 0.2);  // back through the eleventh
    Fly({0, 0, 50}, 0.5);   // through it again and through the twelfth
    EXPECT_EQ(gh->RingCounter, 12);
    EXPECT_EQ(ringText->text, "12/12");
    EXPECT_TRUE(fireWorks->activeSelf());
    EXPECT_EQ(Plays(kDingClip), 12);
    for (DingSoundHandler* ring : made) {
        SCOPED_TRACE(ring->name());
        EXPECT_TRUE(ring->OnceHere);
        EXPECT_TRUE(Green(*ring));
        EXPECT_FALSE(ring->transform->GetChild(0)->gameObject->activeSelf()) << "the arrow goes";
    }
    RunReal(2.1);
    EXPECT_TRUE(levelComplete->activeSelf());
}

TEST_F(Rings, OutsideACollectorLevelOnlyAFinalRingCompletes) {
    std::vector<DingSoundHandler*> made;
    furnish = [&] {
        for (int i = 1; i <= 3; ++i) made.push_back(AddRing(10.0f * i));
    };
    Load();
    Fly({0, 0, 50}, 0.9);  // through all three
    EXPECT_EQ(gh->RingCounter, 3);
    EXPECT_EQ(ringText->text, "3/3");
    for (DingSoundHandler* ring : made) {
        EXPECT_TRUE(Green(*ring));
        EXPECT_TRUE(ring->transform->GetChild(0)->gameObject->activeSelf()) << "the arrow stays";
    }
    RunReal(3);
    EXPECT_FALSE(fireWorks->activeSelf());
    EXPECT_FALSE(levelComplete->activeSelf());
}

TEST_F(Rings, AFinalRingCompletesEvenWithTheEarlierRingsMissed) {
    furnish = [&] {
        AddRing(10);
        AddRing(20);
        AddRing(30, true);
    };
    Load();
    body->position({0, 0, 25});
    Fly({0, 0, 50}, 0.3);
    EXPECT_EQ(gh->RingCounter, 1);
    EXPECT_EQ(ringText->text, "1/3");
    EXPECT_TRUE(fireWorks->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 1000);
    RunReal(2.1);
    EXPECT_TRUE(levelComplete->activeSelf());
}

TEST_F(Rings, AFinalRingBeforeTheLastStartsTheSequenceTwiceButPaysOnce) {
    kind.collector = true;
    kind.reward = 250;
    furnish = [&] {
        AddRing(10);
        AddRing(20, true);
        AddRing(30);
    };
    Load();
    Fly({0, 0, 50}, 0.45);  // through the final ring
    ASSERT_EQ(Plays(kLevelCompleteClip), 1);
    Fly({0, 0, 50}, 0.2);   // and the last one
    ASSERT_EQ(gh->RingCounter, 3);
    EXPECT_EQ(Plays(kLevelCompleteClip), 2) << "the sequence ran again";
    RunReal(5);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 250);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", 1), 2);
    EXPECT_EQ(Plays(kCoinClip), 17);
    EXPECT_TRUE(levelComplete->activeSelf());
}

// Who owns the completion started by a detector: a ring keeps it, so the
// sequence ends with the ring; the finish gate hands it to the controller.
struct OwnerCase {
    const char* name;
    bool ring;
    bool dialogShown;
};
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class CompletionOwner : public MissionScene, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(CompletionOwner, DeactivatingTheDetectorStopsOnlyASequenceItOwns) {
    const OwnerCase& c = GetParam();
    Component* detector = nullptr;
    furnish = [&] {
        if (c.ring) detector = AddRing(10, true);
        else detector = AddFinishGate(10);
    };
    Load();
    Fly({0, 0, 50}, 0.3);
    ASSERT_TRUE(fireWorks->activeSelf());
    detector->gameObject->SetActive(false);
    RunReal(3);
    EXPECT_EQ(levelComplete->activeSelf(), c.dialogShown);
}

INSTANTIATE_TEST_SUITE_P(Rings, CompletionOwner,
                         ::testing::Values(OwnerCase{"Ring", true, false}, OwnerCase{"FinishGate", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rings, AChimeSoundsOnEveryPassAndStaysSilentWithoutASource) {
    furnish = [&] {
        AddChime(10);
        AddChime(20, false);
    };
    Load();
    Fly({0, 0, 50}, 0.5);   // through both
    Fly({0, 0, -50}, 0.5);  // and back
    EXPECT_EQ(Plays(kDingClip), 2);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(Rings, EveryTriggerReactsToTheAeroplaneAlone) {
    kind.reward = 100;
    DingSoundHandler* ring = nullptr;
    BaloonCollectHandler* balloon = nullptr;
    StarHandler* star = nullptr;
    DropSuppliesScript* target = nullptr;
    furnish = [&] {
        ring = AddRing(10, true);
        AddChime(20);
        balloon = AddBalloon(30);
        star = AddStar(40);
        AddFinishGate(50);
        target = AddDropTarget(60);
    };
    Load();
    AddCrate(5, 50);
    RunReal(1.5, kStep);  // the crate passes everything, the aeroplane waits at the origin
    EXPECT_EQ(gh->RingCounter, 0);
    EXPECT_FALSE(ring->OnceHere || balloon->OnceHere || star->OnceHere || target->OnceHere);
    EXPECT_TRUE(heard->EventsOf(AudioEvent::Kind::Play, kDingClip).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars", 0), 0);
    EXPECT_FALSE(dropButton->activeSelf());
    EXPECT_FALSE(fireWorks->activeSelf());

    Fly({0, 0, 100}, 0.8);
    EXPECT_TRUE(ring->OnceHere && balloon->OnceHere && star->OnceHere && target->OnceHere);
    EXPECT_EQ(Plays(kDingClip), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars", 0), 1);
    EXPECT_TRUE(dropButton->activeSelf());
    EXPECT_TRUE(fireWorks->activeSelf());
}

}  // namespace
}  // namespace play_test
