// Drop targets hold the aeroplane and offer the drop; the finish gate
// completes a race on the level controller.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

// Flies the aeroplane into a drop target and through a finish gate and checks what the level
// controller, the sounds and the interface show afterwards. A test first sets up `kind` and
// `furnish`; Load() then runs the builders, so the pointers they fill are good only after it.
// Fly() carries the aeroplane along z, and the expectations read the result. The target runs
// twice, as a drop level and as another kind, since the level kind decides whether the target
// stays drawn.
struct DropCase {
    const char* name;
    bool dropLevel;
    bool targetStaysDrawn;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropTarget : public MissionScene, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTarget, HoldsTheAeroplaneShowsTheDropButtonAndRegistersItself) {
    const DropCase& c = GetParam();
    kind.drop = c.dropLevel;
    DropSuppliesScript* first = nullptr;
    DropSuppliesScript* second = nullptr;
    furnish = [&] {
        first = AddDropTarget(10);
        second = AddDropTarget(30);
    };
    Load();
    // 0.4 s at 50 m/s would be 20 m: past the target at 10 but short of the one at 30.
    Fly({0, 0, 50}, 0.4);
    ASSERT_TRUE(first->OnceHere);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(gh->dropInstance.get(), first);
    EXPECT_TRUE(dropButton->activeSelf());
    EXPECT_EQ(gh->RingCounter, 1);
    EXPECT_EQ(ringText->text, "1/2");
    EXPECT_EQ(Plays(kDropClip), 1);
    EXPECT_EQ(Drawn(*first), c.targetStaysDrawn);

    const Vector3 heldAt = plane->transform->position();
    // Unheld, two more seconds would cover 100 m and cross the second target as well, so the
    // unchanged place and second->OnceHere both prove the hold.
    RunReal(2, kStep);
    EXPECT_LT(Vec3::Distance(plane->transform->position(), heldAt), 1e-4f) << "held until the drop";
    EXPECT_FALSE(second->OnceHere);
    EXPECT_FALSE(fireWorks->activeSelf()) << "reaching a target completes nothing";
}

INSTANTIATE_TEST_SUITE_P(Missions, DropTarget,
                         ::testing::Values(DropCase{"SupplyDropLevel", true, false},
                                           DropCase{"OtherLevel", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using FinishGate = MissionScene;

TEST_F(FinishGate, CrossingItCompletesTheRaceOnce) {
    kind.reward = 600;
    RaceEndHandler* gate = nullptr;
    furnish = [&] { gate = AddFinishGate(10); };
    Load();
    Fly({0, 0, 50}, 0.3);
    EXPECT_TRUE(gate->OnceHere);
    EXPECT_TRUE(fireWorks->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 600);
    Fly({0, 0, -50}, 0.3);  // back through the gate
    EXPECT_EQ(Plays(kLevelCompleteClip), 1);
    RunReal(2);
    EXPECT_TRUE(levelComplete->activeSelf());
}

}  // namespace
}  // namespace play_test
