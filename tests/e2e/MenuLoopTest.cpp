// A new player's whole loop in the real executable, headless, on a fresh
// store: the menu, the first level, Next into the second level with the
// garage's real prices, the levels that pay for the second aeroplane, the
// plane-buy tutorial at the next menu start, the purchase and the flight in
// the new aeroplane (tests/fixtures/e2e/menu_loop.txt checks each step).

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

TEST(MenuLoop, ANewPlayerFliesOnAndBuysTheSecondAeroplane) {
    ScratchDir data("e2e-menu-loop");
    ASSERT_FALSE(data.path().empty()) << "no scratch folder";
    const ProgramRun run = ProgramRun::Of("--headless --seed 11 --data-dir " + data.path().string() + " --script " +
                                          PROPWASH_FIXTURES_DIR + "/e2e/menu_loop.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // What the store keeps after the run, read back as the next start would.
    ASSERT_TRUE(PlayerPrefs::Open(data.path())) << run.output;
    SCOPED_TRACE(run.output);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PLANE_BUY_TUTORIAL", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentPlane", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1200);  // 100 (the daily bonus) + 200 + 300 + 400 + 500 - 1000 + 700
    EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", -1), 6);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
}
