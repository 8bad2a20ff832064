// Balloons and stars: each is taken once, saves its coins or star at once,
// pops with its sound and vanishes one second of game time later.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/missions/MissionScene.h"
#include "tests/support/LogCapture.h"

namespace play_test {
namespace {

using Pickups = MissionScene;

// Flies through balloons and stars and follows three counts that must not be mixed up: the money
// or stars of this attempt, the total saved in PlayerPrefs, and the total a pickup copies into its
// own field. Saved totals are set before Load(), so each expected number is the old total plus
// what was taken. Other tests check that a taken pickup keeps its object and loses just its look,
// that a restart clears the attempt's stars but not the saved ones, and that a total stops at the
// 32-bit limit.
TEST_F(Pickups, EachBalloonPaysFiveHundredAtOnceAndShowsTheRunningMoney) {
    kind.timerBalloons = true;
    PlayerPrefs::SetInt("Coins", 200);
    std::vector<BaloonCollectHandler*> balloons;
    furnish = [&] {
        for (int i = 1; i <= 3; ++i) balloons.push_back(AddBalloon(10.0f * i));
    };
    Load();

    // 0.2 s at 50 m/s is 10 m, which reaches the first balloon and leaves the others at 20 and 30
    // untouched.
    Fly({0, 0, 50}, 0.2);  // through the first
    BaloonCollectHandler* first = balloons[0];
    EXPECT_EQ(ringText->text, "500$");
    EXPECT_EQ(coinsText->text, "500$");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 700);
    // Coins holds the saved total after the pickup, 200 + 500, and not the worth of this balloon;
    // the text shows the 500 of this attempt alone.
    EXPECT_EQ(first->Coins, 700);
    EXPECT_TRUE(first->CoinModel->activeSelf());
    EXPECT_TRUE(first->GetComponent<PopAnimation>()->isPlaying());
    EXPECT_EQ(Plays(kPopClip), 1);

    Fly({0, 0, 50}, 0.45);  // through the second and the third
    EXPECT_EQ(ringText->text, "1500$");
    EXPECT_EQ(coinsText->text, "1500$");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 1700);
    EXPECT_EQ(balloons[2]->Coins, 1700);
    // Goes back about 10 m, from 32.5 to 22.5. The third balloon is still an active object, so it
    // is the rule of taking it once that keeps the total at 1700.
    Fly({0, 0, -50}, 0.2);  // back through the third
    EXPECT_EQ(gh->RingCounter, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 1700);
    EXPECT_EQ(Plays(kPopClip), 3);
}

struct VanishCase {
    const char* name;
    bool balloon;
};
void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class Vanish : public MissionScene, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(Vanish, ATakenPickupLosesItsLookAfterOneSecondOfGameTime) {
    kind.timerBalloons = GetParam().balloon;
    Component* pickup = nullptr;
    GameObject* coin = nullptr;
    furnish = [&] {
        if (GetParam().balloon) {
            BaloonCollectHandler* balloon = AddBalloon(10);
            // Stays null for a star, which has no coin model; the checks on it below are then
            // skipped.
            coin = balloon->CoinModel.get();
            pickup = balloon;
        } else {
            pickup = AddStar(10);
        }
    };
    Load();
    // Placed within reach of the pickup at 10 and given one step at rest, so the pickup happens at
    // a known moment and the second can be timed from there.
    body->position({0, 0, 9});
    Fly({0, 0, 0}, 0.02);
    ASSERT_EQ(Plays(GetParam().balloon ? kPopClip : kStarClip), 1);

    Time::timeScale(0.5f);
    RunReal(1.9);  // 0.95 s of game time
    EXPECT_TRUE(Drawn(*pickup));
    if (coin) {
        EXPECT_TRUE(coin->activeSelf());
    }
    // Another 0.1 s of game time makes about 1.05 s, past the one second.
    RunReal(0.2);
    EXPECT_FALSE(Drawn(*pickup));
    if (coin) {
        EXPECT_FALSE(coin->activeSelf());
    }
    EXPECT_TRUE(pickup->gameObject->activeSelf()) << "only its look goes";
}

INSTANTIATE_TEST_SUITE_P(Pickups, Vanish, ::testing::Values(VanishCase{"Balloon", true}, VanishCase{"Star", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pickups, AStarIsSavedAtOnceAndKeptWhenTheLevelStartsAgain) {
    PlayerPrefs::SetInt("Stars", 5);
    StarHandler* star = nullptr;
    furnish = [&] { star = AddStar(10); };
    Load();

    Fly({0, 0, 50}, 0.3);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars", 0), 6);
    EXPECT_EQ(star->Stars, 6);
    EXPECT_EQ(gh->starsCollectedCount, 1);
    EXPECT_EQ(Plays(kStarClip), 1);
    EXPECT_TRUE(star->GetComponent<PopAnimation>()->isPlaying());
    EXPECT_TRUE(Drawn(*star));
    // The flight ended roughly 0.1 s after the pickup, so this second goes beyond the moment the
    // star vanishes.
    RunReal(1.0, kStep);  // a second after the pickup
    EXPECT_FALSE(Drawn(*star));

    gh->Restart();  // the attempt is abandoned
    RunReal(0.02);
    ASSERT_EQ(loadedScenes, std::vector<int>{1});
    EXPECT_EQ(PlayerPrefs::GetInt("Stars", 0), 6);
    EXPECT_EQ(gh->starsCollectedCount, 0);
    Fly({0, 0, 50}, 0.3);  // a fresh star in the replay counts again
    EXPECT_EQ(PlayerPrefs::GetInt("Stars", 0), 7);
    EXPECT_EQ(gh->starsCollectedCount, 1);
}

struct FullCounterCase {
    const char* name;
    bool balloon;
    const char* key;
    // Chosen so that one pickup would overflow: 2147483600 + 500 is 453 above the 32-bit limit of
    // 2147483647, and a star adds 1 to the limit itself. A plain signed addition would be
    // undefined here.
    int32_t saved;
};
void PrintTo(const FullCounterCase& c, std::ostream* os) { *os << c.name; }

class FullCounter : public MissionScene, public ::testing::WithParamInterface<FullCounterCase> {};

TEST_P(FullCounter, APickupOnANearlyFullCounterLeavesItAtTheLimitAndSaysSo) {
    const FullCounterCase& c = GetParam();
    kind.timerBalloons = c.balloon;
    PlayerPrefs::SetInt(c.key, c.saved);
    BaloonCollectHandler* balloon = nullptr;
    StarHandler* star = nullptr;
    furnish = [&] {
        if (c.balloon) balloon = AddBalloon(10);
        else star = AddStar(10);
    };
    Load();
    Fly({0, 0, 50}, 0.3);

    const int32_t limit = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), limit);
    // Just one of the two pointers was set by `furnish`, so the null test picks the pickup that
    // was flown through.
    EXPECT_EQ(balloon ? balloon->Coins : star->Stars, limit);
    // Exactly one message, and it has to name the saved key that hit the limit.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(c.key), std::string::npos) << logged[0];
}

INSTANTIATE_TEST_SUITE_P(Pickups, FullCounter,
                         ::testing::Values(FullCounterCase{"Balloon", true, "Coins", 2147483600},
                                           FullCounterCase{"Star", false, "Stars", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
