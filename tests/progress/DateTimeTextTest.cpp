/*
 * Pins down the text form in which moments are saved and the preference keys that progress is
 * stored under, since a change to either would make existing saves unreadable. Format takes local
 * ticks and writes them as UTC with a marker in the top bit, and Parse undoes both steps or
 * returns nothing. The time zone is set explicitly where an exact text is expected, so the results
 * do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "game/progress/Constants.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/MyGameConstants.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ScopedTimeZone.h"

using Velkor::DateTimeText;

namespace {
using TimeZone = ScopedTimeZone;

constexpr int64_t kNewYear2024Utc = 638'396'640'000'000'000;  // 2024-01-01 00:00:00 UTC
}  // namespace

// The expected text is the tick count with bit 63 added: 638396640000000000 - 9223372036854775808
// = -8584975396854775808.
TEST(DateTimeText, KnownMomentInUtc) {
    TimeZone utc("UTC0");
    // Ticks with bit 63 set, read as a signed integer.
    EXPECT_EQ(DateTimeText::Format(kNewYear2024Utc), "-8584975396854775808");
    auto back = DateTimeText::Parse("-8584975396854775808");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, kNewYear2024Utc);
}

TEST(DateTimeText, LocalMomentRoundTripsThroughUtc) {
    // In this notation the sign is the offset to be added to reach UTC, so -2 means a zone east of
    // it.
    TimeZone east("XYZ-2");  // two hours ahead of UTC
    const int64_t local = kNewYear2024Utc + 2 * 3600 * DateTimeText::TicksPerSecond;
    std::string text = DateTimeText::Format(local);
    // Stored as UTC: the same instant as midnight UTC.
    EXPECT_EQ(text, "-8584975396854775808");
    ASSERT_EQ(text.size(), 20u);
    // Parse returns the local ticks, two hours above the stored UTC value, so the conversion is
    // undone in full.
    EXPECT_EQ(DateTimeText::Parse(text), local);
}

TEST(DateTimeText, NowIsAMinusSignAndNineteenDigits) {
    std::string now = DateTimeText::Now();
    ASSERT_EQ(now.size(), 20u);
    EXPECT_EQ(now[0], '-');
    EXPECT_EQ(now.find_first_not_of("0123456789", 1), std::string::npos);
    auto back = DateTimeText::Parse(now);
    ASSERT_TRUE(back.has_value());
    // The two clock readings are taken at different moments, so they may differ a little; 10 s
    // absorbs that but still exposes a wrong zone offset.
    EXPECT_LE(std::llabs(*back - DateTimeText::NowLocal()), 10 * DateTimeText::TicksPerSecond);
}

TEST(DateTimeText, TextThatIsNotAStoredMomentReadsAsNone) {
    const char* cases[] = {
        "",                       // empty
        "abc",                    // not a number
        "-8584975396854775808x",  // trailing text
        " -8584975396854775808",  // leading space
        "638396640000000000",     // plain ticks without the local marker
        "-99999999999999999999",  // out of 64-bit range
        "-4611686018427387904",   // bit 62 set: another kind marker
    };
    // The last case has bit 63 set as well, so finding the local marker is not enough: Parse must
    // also reject bit 62.
    for (const char* text : cases) EXPECT_FALSE(DateTimeText::Parse(text).has_value()) << '"' << text << '"';
}

TEST(SavedProgressKeys, AccessorsUseTheStoredKeysAndDefaults) {
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(Velkor::Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(Velkor::Constants::GetDailyBonusNumber(), 0);
    EXPECT_EQ(Velkor::Constants::GetDailyBonusLastTime(), "");
    EXPECT_EQ(MyGameConstants::GetCoins(), 0);

    Velkor::Constants::SetDailyBonusNumber(3);
    Velkor::Constants::SetDailyBonusLastTime("-8584975396854775808");
    MyGameConstants::SetCoins(1200);
    // The literal keys are used here, not the accessors, so renaming a key fails the test even if
    // the getter and setter still agree.
    EXPECT_EQ(PlayerPrefs::GetInt("DAILY_BONUS_NUMBER_"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("DAILY_BONUS_LAST_TIME_"), "-8584975396854775808");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1200);
    EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedLevels"));
    PlayerPrefs::DeleteAll();
}
