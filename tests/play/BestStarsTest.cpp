// The stars of a level's best flight: a completion keeps the most stars taken
// in one flight of that level under its own key, and a damaged stored count
// gives way to the flight's.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "tests/support/GameplayFixture.h"

namespace play_test {
namespace {

struct StarsCase {
    const char* name;
    bool stored;       // a count is in the store before the flight
    int32_t before;
    int32_t taken;     // stars picked up in this flight
    int32_t kept;
};
void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.name; }

class BestStars : public GameplayFixture, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(BestStars, ACompletionKeepsTheMostStarsOfOneFlightOfItsLevel) {
    const StarsCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetInt("BEST_STARS_0", c.before);
    PlayerPrefs::SetInt("BEST_STARS_1", 5);  // another level's count is not touched
    Load(0);
    gh->starsCollectedCount = c.taken;
    gh->LevelCompleteHandler();
    EXPECT_EQ(PlayerPrefs::GetInt("BEST_STARS_0", -1), c.kept);
    EXPECT_EQ(PlayerPrefs::GetInt("BEST_STARS_1", -1), 5);

    // A second start of the sequence in the same attempt keeps nothing new.
    gh->starsCollectedCount = c.taken + 3;
    gh->LevelCompleteHandler();
    EXPECT_EQ(PlayerPrefs::GetInt("BEST_STARS_0", -1), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Completion, BestStars,
                         ::testing::Values(StarsCase{"FirstFlight", false, 0, 2, 2},
                                           StarsCase{"FirstFlightWithoutStars", false, 0, 0, 0},
                                           StarsCase{"MoreThanTheBest", true, 1, 3, 3},
                                           StarsCase{"FewerThanTheBest", true, 3, 1, 3},
                                           StarsCase{"ADamagedCountGivesWay", true, -7, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplayFixture, AFailedFlightKeepsNoStarsForTheLevel) {
    Load(0);
    gh->starsCollectedCount = 2;
    gh->LevelFailed();
    gh->FailTheLevel();
    RunReal(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("BEST_STARS_0"));
}

}  // namespace
}  // namespace play_test
