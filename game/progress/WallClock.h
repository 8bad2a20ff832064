#pragma once
// The wall clock of the daily bonus and the analytics lines: the system's
// time, unless a run fixes it (--now) and moves it on (advance-clock), so
// day-to-day behaviour can be played through in one sitting. It never
// touches the game-time clock of the frame loop.
//
// Moments are UTC ticks: 100 ns since 0001-01-01 00:00:00, as in DateTimeText.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class WallClock {
public:
    static int64_t NowUtcTicks();
    // From now on the clock reads this moment until it is moved or released.
    static void Fix(int64_t utcTicks);
    // Moves the clock on (back, when negative); a clock that was not fixed is
    // fixed at its current reading first.
    static void Advance(int64_t ticks);
    static void AdvanceHours(double hours);
    // Back to the system's time.
    static void Release() { fixed_.reset(); }
    static bool fixed() { return fixed_.has_value(); }

    // An ISO-8601 date-time, "YYYY-MM-DDThh:mm[:ss[.fff]]" with an optional
    // "Z" or "+hh:mm" / "-hh:mm" (a blank may stand for the T). Without a
    // zone it is the device's local time. None when the text is not one.
    static std::optional<int64_t> ParseIso8601(std::string_view text);
    // "YYYY-MM-DDThh:mm:ss.fffZ".
    static std::string FormatIso8601Utc(int64_t utcTicks);

private:
    static inline std::optional<int64_t> fixed_;
};
