/*
 * Supplies the current UTC time in ticks and converts such ticks to and from ISO 8601 text. The
 * time comes from the system clock until Fix or Advance stores a moment in fixed_, which every
 * later reading then returns. Parsing walks the text with one shared position that the small
 * readers move forward, then builds the ticks from a day count and the time of day. Formatting
 * splits the ticks back the same way.
 */
#include "game/progress/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/progress/DateTimeText.h"

namespace {
using Velkor::DateTimeText;

constexpr int64_t kTicksPerMinute = 60 * DateTimeText::TicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

int64_t SystemUtcTicks() {
    using namespace std::chrono;
    // One tick is 100 ns, hence the division below.
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DateTimeText::UnixEpochTicks + since / 100;
}

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day is the last day of its year and needs no special
    // case. January and February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 counts as year 1969: era 4, year 369 of the era, day 306 of that year. That makes
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    // Division truncates toward zero, so the shift by 146096 makes negative day counts round down
    // to the right era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. Day 59 gives doe 135139 and (135139 - 92 +
    // 3) / 365 = 370, which ends as 1970-03-01.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

bool DaysInMonthOk(int64_t y, unsigned m, unsigned d) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it is used as an index into the table.
    if (m < 1 || m > 12 || d < 1) return false;
    // 2024-02-29 and 2000-02-29 are accepted, 1900-02-29 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1u : 0u);
}

// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view s, std::size_t& pos, int width, int64_t& out) {
    if (pos + static_cast<std::size_t>(width) > s.size()) return false;
    out = 0;
    for (int i = 0; i < width; ++i) {
        const char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    // The position moves only after all digits are read; on failure it stays, though `out` may
    // hold part of the number.
    pos += static_cast<std::size_t>(width);
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

int64_t WallClock::NowUtcTicks() { return fixed_ ? *fixed_ : SystemUtcTicks(); }

void WallClock::Fix(int64_t utcTicks) { fixed_ = utcTicks; }

// This also stops a running clock: it stands at the present moment plus `ticks`. Further calls add
// up, and negative ticks go back.
void WallClock::Advance(int64_t ticks) { fixed_ = NowUtcTicks() + ticks; }

// 1.5 hours become 54,000,000,000 ticks, rounded to the nearest tick.
void WallClock::AdvanceHours(double hours) { Advance(static_cast<int64_t>(std::llround(hours * kTicksPerHour))); }

std::optional<int64_t> WallClock::ParseIso8601(std::string_view s) {
    std::size_t pos = 0;
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(s, pos, 4, year) || !Expect(s, pos, '-') || !Digits(s, pos, 2, month) || !Expect(s, pos, '-') ||
        !Digits(s, pos, 2, day))
        return std::nullopt;
    if (pos >= s.size() || (s[pos] != 'T' && s[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!Digits(s, pos, 2, hour) || !Expect(s, pos, ':') || !Digits(s, pos, 2, minute)) return std::nullopt;
    int64_t fraction = 0;  // ticks
    // Seconds are optional, and a fraction can only follow them.
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!Digits(s, pos, 2, second)) return std::nullopt;
        if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
            ++pos;
            int64_t scale = DateTimeText::TicksPerSecond;
            const std::size_t start = pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                // Each digit is worth a tenth of the one before: ".25" adds 2,000,000 and 500,000
                // ticks. After the seventh digit the scale is 0, so further digits are read but
                // add nothing.
                scale /= 10;
                fraction += (s[pos] - '0') * scale;
                ++pos;
            }
            if (pos == start) return std::nullopt;
        }
    }
    // The digits alone would allow 99 in any field, so the ranges are checked before the day count
    // is made. An hour of 24 and a second of 60 are refused.
    if (!DaysInMonthOk(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;

    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const int64_t clock = DateTimeText::UnixEpochTicks + days * DateTimeText::TicksPerDay + hour * kTicksPerHour +
                          minute * kTicksPerMinute + second * DateTimeText::TicksPerSecond + fraction;
    if (pos == s.size()) {
        // Local time: the offset is the one the zone has at that instant, found in two steps
        // so a moment beside a daylight-saving change still lands on the right side.
        const int64_t guess = clock - DateTimeText::UtcOffsetAt(clock);
        return clock - DateTimeText::UtcOffsetAt(guess);
    }
    if (s[pos] == 'Z' && pos + 1 == s.size()) return clock;
    if (s[pos] != '+' && s[pos] != '-') return std::nullopt;
    const int64_t sign = s[pos] == '+' ? 1 : -1;
    ++pos;
    int64_t offHours = 0, offMinutes = 0;
    if (!Digits(s, pos, 2, offHours)) return std::nullopt;
    if (pos < s.size() && s[pos] == ':') ++pos;
    if (pos < s.size() && !Digits(s, pos, 2, offMinutes)) return std::nullopt;
    if (pos != s.size() || offHours > 18 || offMinutes > 59) return std::nullopt;
    // The offset is how far the written time is ahead of UTC, so it is subtracted: 12:00+02:00 is
    // 10:00 UTC.
    return clock - sign * (offHours * kTicksPerHour + offMinutes * kTicksPerMinute);
}

std::string WallClock::FormatIso8601Utc(int64_t utcTicks) {
    int64_t sinceEpoch = utcTicks - DateTimeText::UnixEpochTicks;
    int64_t days = sinceEpoch / DateTimeText::TicksPerDay;
    int64_t rest = sinceEpoch % DateTimeText::TicksPerDay;
    // Rounds the day down for moments before 1970: one tick before the epoch becomes day -1 with
    // nearly a full day left, written 1969-12-31T23:59:59.999Z.
    if (rest < 0) {
        rest += DateTimeText::TicksPerDay;
        --days;
    }
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    // Ticks below a millisecond are cut off, so parsing the text again can give a slightly earlier
    // moment.
    const int64_t ms = rest / 10'000;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return buf;
}
