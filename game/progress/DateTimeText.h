#pragma once
// The date-time text stored under "DAILY_BONUS_LAST_TIME_": a moment as a
// signed 64-bit decimal integer whose bits 0..61 hold the UTC time in ticks
// of 100 ns since 0001-01-01 00:00:00 and whose bits 62..63 hold the
// "local time" marker (bit 63 set, bit 62 clear). The text is therefore
// always a minus sign followed by 19 digits.
//
// Moments handed to and from the game are local wall-clock ticks (same unit
// and origin, in the device's time zone), so the daily-bonus check can
// subtract two of them directly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velkor {

class DateTimeText {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The current local time, in local ticks, by the wall clock (see WallClock).
    static int64_t NowLocal();
    // Text of a local moment, converted to UTC with the current offset from UTC.
    static std::string Format(int64_t localTicks);
    // Text of the current moment.
    static std::string Now() { return Format(NowLocal()); }
    // The local moment in a stored text, using the time zone's offset at that
    // instant. None for text that is not a signed 64-bit decimal integer
    // carrying the local marker.
    static std::optional<int64_t> Parse(std::string_view text);

    // The time zone's offset from UTC in ticks at a UTC instant.
    static int64_t UtcOffsetAt(int64_t utcTicks);
};

}  // namespace Velkor
