/*
 * Adds amounts to a counter in the preference store and checks the returned value, the saved value
 * and the warnings together. Each row starts from an empty store, with the counter either saved
 * beforehand or left to a default, and a sum outside the 32-bit range must stop at the nearer
 * limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/SavedCounter.h"
#include "tests/support/LogCapture.h"

TEST(SavedCounter, AddsAndSavesAtOnceAndStopsAtTheLimitItWouldPass) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        bool stored;
        int32_t before;  // stored value, or the value to assume when absent
        int32_t amount;
        int32_t after;
        bool warned;
    };
    // Reaching a limit exactly is no error, but passing it warns: 2147483600 + 500 would be
    // 2147484100, above the maximum of 2147483647, and the last row lands one below the minimum.
    const Case cases[] = {
        {"absent, default 0", false, 0, 500, 500, false},
        {"absent, default 1", false, 1, 1, 2, false},
        {"ordinary", true, 200, 500, 700, false},
        {"a purchase", true, 700, -650, 50, false},
        {"exactly to the top", true, kMax - 500, 500, kMax, false},
        {"past the top", true, 2147483600, 500, kMax, true},
        {"at the top already", true, kMax, 1, kMax, true},
        {"past the bottom", true, kMin + 10, -11, kMin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("Coins", c.before);
        LogCapture log;
        // For a stored counter the default passed is 0, which differs from each stored value in
        // the table, so a result built on the default would be noticed.
        EXPECT_EQ(SavedCounter::Add("Coins", c.amount, c.stored ? 0 : c.before), c.after);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), c.after);
        EXPECT_EQ(log.warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) { EXPECT_TRUE(log.WarningContains("Coins")); }
    }
    PlayerPrefs::DeleteAll();
}
