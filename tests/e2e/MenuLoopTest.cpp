// A new player's whole loop in the real executable, headless, on a fresh
// store: the menu, the first level, Next into the second level with the
// garage's real prices, the levels that pay for the second aeroplane, the
// plane-buy tutorial at the next menu start, the purchase and the flight in
// the new aeroplane (tests/fixtures/e2e/menu_loop.txt checks each step).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

TEST(MenuLoop, ANewPlayerFliesOnAndBuysTheSecondAeroplane) {
    const fs::path data = fs::temp_directory_path() / ("propwash-e2e-menu-loop-" + std::to_string(getpid()));
    fs::remove_all(data);
    const std::string command = std::string(PROPWASH_BINARY) + " --headless --seed 11 --data-dir " + data.string() +
                                " --script " + PROPWASH_FIXTURES_DIR + "/e2e/menu_loop.txt 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output;

    // What the store keeps after the run, read back as the next start would.
    ASSERT_TRUE(PlayerPrefs::Open(data)) << output;
    SCOPED_TRACE(output);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PLANE_BUY_TUTORIAL", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentPlane", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1200);  // 100 (the daily bonus) + 200 + 300 + 400 + 500 - 1000 + 700
    EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", -1), 6);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    fs::remove_all(data);
}
