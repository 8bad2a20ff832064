// Each level's record on the level selection: the best time and the stars of
// the best flight, on the level's bar and (stars alone) on its button, read
// from the store each time they show; stored values out of range read as none.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/menu/LevelRecord.h"
#include "tests/menu/MenuFixture.h"

namespace {

TEST(LevelRecordLine, ShowsTheBestTimeAndTheStarsOfTheBestFlight) {
    const double none = -1.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        int stars, starCount;
        bool showTime;
        std::string line;
    } cases[] = {
        {none, 0, 3, true, "NO BEST TIME YET   \u2606\u2606\u2606"},
        {83.45, 2, 3, true, "BEST 1:23.4   \u2605\u2605\u2606"},
        {59.99, 3, 3, true, "BEST 0:59.9   \u2605\u2605\u2605"},
        {600.0, 1, 2, true, "BEST 10:00.0   \u2605\u2606"},
        {42.0, 0, 0, true, "BEST 0:42.0"},  // a level without stars
        {nan, 1, 2, true, "NO BEST TIME YET   \u2605\u2606"},
        {inf, 1, 2, true, "NO BEST TIME YET   \u2605\u2606"},
        {0.0, 1, 2, true, "NO BEST TIME YET   \u2605\u2606"},
        {30.0, 9, 3, true, "BEST 0:30.0   \u2605\u2605\u2605"},   // more stars stored than the level holds
        {30.0, -4, 3, true, "BEST 0:30.0   \u2606\u2606\u2606"},  // a negative count
        {30.0, 2, 3, false, "\u2605\u2605\u2606"},                // a level button: the stars alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LevelRecord::Line(c.seconds, c.stars, c.starCount, c.showTime), c.line);
    }
}

class LevelSelection : public MenuFixture {};

TEST_F(LevelSelection, TheBarAndTheButtonOfALevelShowItsRecordFromTheStore) {
    Launch();
    PlayerPrefs::SetInt("Unlocked_Levels", 8);
    PlayerPrefs::SetFloat("BEST_TIME_6", 95.25f);
    PlayerPrefs::SetInt("BEST_STARS_6", 2);
    PlayerPrefs::SetFloat("BEST_TIME_1", -3.0f);  // damaged: no time
    PlayerPrefs::SetInt("CHAPTER_UNLOCK_EFFECT", 2);
    Return();
    runtime.RunSeconds(MMScript::kLoadingCoverSeconds + 0.1);
    ASSERT_TRUE(Tap("Canvas/MainMenuBg/Buttons/Play"));
    // The chapters carry their ranks.
    EXPECT_EQ(TextOf(std::string(kLevels) + "/Mode1/Rank"), "NOVICE");
    EXPECT_EQ(TextOf(std::string(kLevels) + "/Mode2/Rank"), "APPRENTICE");

    ASSERT_TRUE(Tap(std::string(kLevels) + "/Tabs/Chapter2"));
    EXPECT_EQ(TextOf(LevelButton(6) + "/Stars"), "\u2605\u2605\u2606");
    EXPECT_EQ(TextOf(LevelButton(7) + "/Stars"), "\u2606\u2606");
    ASSERT_TRUE(Tap(LevelButton(6)));
    const std::string bar = std::string(kLevels) + "/ParentLevelBarMode2/LevelBar6";
    EXPECT_EQ(TextOf(bar + "/Record"), "BEST 1:35.2   \u2605\u2605\u2606");
    EXPECT_EQ(TextOf(bar + "/Rank"), "APPRENTICE");

    // A better flight since: the bar reads the store again when it shows.
    PlayerPrefs::SetFloat("BEST_TIME_6", 88.0f);
    PlayerPrefs::SetInt("BEST_STARS_6", 3);
    ASSERT_TRUE(Tap(LevelButton(5)));
    ASSERT_TRUE(Tap(LevelButton(6)));
    EXPECT_EQ(TextOf(bar + "/Record"), "BEST 1:28.0   \u2605\u2605\u2605");

    ASSERT_TRUE(Tap(std::string(kLevels) + "/Tabs/Chapter1"));
    ASSERT_TRUE(Tap(LevelButton(1)));
    EXPECT_EQ(TextOf(std::string(kLevels) + "/ParentLevelBarMode1/LevelBar1/Record"), "NO BEST TIME YET   \u2606\u2606");
}

}  // namespace
