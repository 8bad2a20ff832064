// The wall clock of the daily bonus: ISO-8601 moments for --now, and fixing
// and moving it without touching game time.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/WallClock.h"
#include "tests/support/ScopedTimeZone.h"

using Velkor::DateTimeText;

namespace {
// Checks the wall clock in 100-nanosecond ticks of UTC: reading and writing ISO-8601 text, holding
// the clock at a fixed tick, moving it by hours and letting it run again. One known moment, the
// start of 2024, serves as the base from which the expected ticks are added up. The tests that
// involve local time pin the time zone first, so the result does not depend on the machine.
constexpr int64_t kNewYear2024Utc = 638'396'640'000'000'000;  // 2024-01-01 00:00:00 UTC
constexpr int64_t kHour = 3600 * DateTimeText::TicksPerSecond;

class WallClockTest : public ::testing::Test {
protected:
    void TearDown() override { WallClock::Release(); }
};

TEST_F(WallClockTest, ReadsIso8601MomentsWithAndWithoutAZone) {
    // POSIX zone strings count hours west of UTC, hence the minus sign for a zone to the east.
    ScopedTimeZone zone("XYZ-2");  // local time is two hours ahead of UTC
    struct Case {
        const char* text;
        int64_t utc;
    };
    // An offset is subtracted to reach UTC: 19:00 at -0500 is 24:00, the midnight that begins the
    // new year. The last case is 59 days (31 + 28) and 12 h 30 min 15 s after it.
    const Case cases[] = {
        {"2024-01-01T00:00:00Z", kNewYear2024Utc},
        {"2024-01-01T00:00Z", kNewYear2024Utc},
        {"2024-01-01T02:00:00+02:00", kNewYear2024Utc},
        {"2023-12-31T19:00-0500", kNewYear2024Utc},
        {"2024-01-01 00:00:00.25Z", kNewYear2024Utc + DateTimeText::TicksPerSecond / 4},
        {"2024-01-01T02:00", kNewYear2024Utc},  // local
        {"2024-02-29T12:30:15Z", kNewYear2024Utc + (59 * 24 + 12) * kHour + 30 * 60 * 10'000'000LL + 15 * 10'000'000LL},
    };
    for (const Case& c : cases) EXPECT_EQ(WallClock::ParseIso8601(c.text), c.utc) << c.text;

    // Ranges, digit counts and the end of the text all count: hour 24, a one-digit month, a 29
    // February in a common year and trailing letters each give no value.
    const char* bad[] = {"", "2024-01-01", "2024-1-01T00:00Z", "2023-02-29T00:00Z", "2024-01-01T24:00Z",
                         "2024-01-01T00:60Z", "2024-01-01T00:00Zjunk", "2024-01-01T00:00+25:00", "tomorrow",
                         "2024-01-01T00:00:00."};
    for (const char* text : bad) EXPECT_FALSE(WallClock::ParseIso8601(text)) << '"' << text << '"';
}

TEST_F(WallClockTest, WritesUtcMomentsForTheAnalyticsLines) {
    EXPECT_EQ(WallClock::FormatIso8601Utc(kNewYear2024Utc), "2024-01-01T00:00:00.000Z");
    // One tick before midnight is 999.9999 ms; the milliseconds are cut, since rounding would show
    // the next year.
    EXPECT_EQ(WallClock::FormatIso8601Utc(kNewYear2024Utc - 1), "2023-12-31T23:59:59.999Z");
    const char* text = "2031-07-15T08:09:10.123Z";
    EXPECT_EQ(WallClock::FormatIso8601Utc(*WallClock::ParseIso8601(text)), text);
}

TEST_F(WallClockTest, AFixedClockStandsStillUntilMovedAndNeverMovesGameTime) {
    Runtime rt;
    rt.RunFrames(3);
    const double gameTime = Time::timeAsDouble(), realTime = Time::realtimeAsDouble();

    WallClock::Fix(kNewYear2024Utc);
    rt.RunFrames(60);
    EXPECT_EQ(WallClock::NowUtcTicks(), kNewYear2024Utc);
    WallClock::AdvanceHours(25.5);
    EXPECT_EQ(WallClock::NowUtcTicks(), kNewYear2024Utc + 25 * kHour + kHour / 2);
    WallClock::AdvanceHours(-2);
    EXPECT_EQ(WallClock::NowUtcTicks(), kNewYear2024Utc + 23 * kHour + kHour / 2);
    // Both game clocks advance by the frames, 60 of them making one second, and neither follows
    // the 23.5 hours the wall clock has moved.
    EXPECT_NEAR(Time::timeAsDouble() - gameTime, 1.0, 1e-9) << "the 60 frames alone";
    EXPECT_NEAR(Time::realtimeAsDouble() - realTime, 1.0, 1e-9);
}

TEST_F(WallClockTest, TheDateTimeTextOfTheDailyBonusFollowsTheClock) {
    ScopedTimeZone zone("XYZ-2");
    WallClock::Fix(kNewYear2024Utc);
    EXPECT_EQ(DateTimeText::NowLocal(), kNewYear2024Utc + 2 * kHour);
    EXPECT_EQ(DateTimeText::Parse(DateTimeText::Now()), kNewYear2024Utc + 2 * kHour);
}

TEST_F(WallClockTest, MovingAFreeClockFixesItAtItsReadingFirst) {
    const int64_t before = WallClock::NowUtcTicks();
    WallClock::AdvanceHours(48);
    EXPECT_TRUE(WallClock::fixed());
    EXPECT_GE(WallClock::NowUtcTicks() - before, 48 * kHour);
    // The minute of slack covers real time that passes between the first reading and the moment
    // the clock is fixed.
    EXPECT_LT(WallClock::NowUtcTicks() - before, 48 * kHour + 60 * DateTimeText::TicksPerSecond);
    WallClock::Release();
    EXPECT_LT(WallClock::NowUtcTicks() - before, kHour);
}

}  // namespace
